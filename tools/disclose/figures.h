// SPDX-License-Identifier: MIT
// The report's figures, drawn with the project's chart module from the
// same results that the report's tables print.
//
// What it does not do: it computes nothing of its own beyond arranging
// the results as points.
#ifndef PHYSIORATE_DISCLOSE_FIGURES_H
#define PHYSIORATE_DISCLOSE_FIGURES_H

#include <string>
#include <vector>

#include "chart/chart.h"
#include "disclose/accuracy.h"
#include "disclose/artefacts.h"
#include "disclose/irregular.h"
#include "disclose/response.h"

namespace disclose {

// Displayed against true rate, and the error, for one channel.
std::string accuracy_figure(const Accuracy &accuracy,
                            const chart::Provenance &provenance);

// The display around each step, for its change at a display update.
std::string response_figure(const std::vector<StepResponse> &steps,
                            const chart::Provenance &provenance);

// The display over A1 to A4 on the beat channels.
std::string irregular_figure(const std::vector<std::vector<IrregularRow>> &rows,
                             const std::vector<Channel> &channels,
                             const chart::Provenance &provenance);

// The display through each artefact on the beat channels.
std::string artefact_figure(const std::vector<std::vector<ArtefactRow>> &rows,
                            const std::vector<Channel> &channels,
                            const chart::Provenance &provenance);

} // namespace disclose

#endif
