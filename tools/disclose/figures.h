// SPDX-License-Identifier: MIT
// The report's figures, drawn with the project's chart module from the
// same results that the report's tables print.  A rate of 0 (no rate yet)
// is drawn as nothing.  Where HR and PR may coincide, HR is drawn wide and
// solid and PR narrow and dashed on top of it, so that both are seen.
//
// What it does not do: it computes nothing of its own beyond arranging
// the results as points and drawing the criteria that the tables apply.
#ifndef PHYSIORATE_DISCLOSE_FIGURES_H
#define PHYSIORATE_DISCLOSE_FIGURES_H

#include <string>
#include <vector>

#include "chart/chart.h"
#include "disclose/accuracy.h"
#include "disclose/artefacts.h"
#include "disclose/irregular.h"
#include "disclose/real_records.h"
#include "disclose/response.h"
#include "disclose/signal_loss.h"
#include "disclose/tachycardia.h"

namespace disclose {

// Displayed against true rate, and the errors, for one channel; `runs`
// is the number of jittered runs.
std::string accuracy_figure(const Accuracy &accuracy, size_t runs,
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

// The returned rate around the return of signal, per case with a gap
// shorter than the longest interval; and over the whole run, per case
// with a longer gap.
std::string loss_figure(const std::vector<LossRow> &rows,
                        const chart::Provenance &provenance);
std::string long_loss_figure(const std::vector<LossRow> &rows,
                             const chart::Provenance &provenance);

// The returned rate around the onset of each tachycardia, first run.
std::string tachycardia_figure(const std::vector<AlarmRow> &rows,
                               const chart::Provenance &provenance);
// The display against the reference, per recording.
std::string recordings_figure(const std::vector<RecordingRow> &rows,
                              const chart::Provenance &provenance);

} // namespace disclose

#endif
