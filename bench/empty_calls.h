/* SPDX-License-Identifier: MIT */
/* The empty baseline functions of empty_calls.c. */
#ifndef PHYSIORATE_BENCH_EMPTY_CALLS_H
#define PHYSIORATE_BENCH_EMPTY_CALLS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int32_t empty_front_end(uint16_t status, uint16_t reset);
uint16_t empty_beat_estimator(uint16_t interval, uint8_t reset);
int32_t empty_breath_estimator(uint16_t interval, uint8_t reset);

#ifdef __cplusplus
}
#endif

#endif
