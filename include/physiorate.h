/* SPDX-License-Identifier: MIT */
/*
 * physiorate.h - rates per minute from trigger marks in physiological
 * signal streams: heart rate (HR, 500 samples/s), pulse rate (PR,
 * 200 samples/s) and respiration rate (RR, 100 samples/s).
 *
 * Per channel there is an estimator, called once per interval (counted in
 * samples), and a front end, called once per sample with the sample's
 * status word.  Both routes into a channel share one estimator record.
 * A rate of 0 means that no rate is available.
 *
 * Every call does its whole work before it returns; nothing allocates,
 * blocks or fails.  Calls on different channels may run concurrently;
 * calls that reach one channel (its front end and its estimator) must not
 * overlap.
 *
 * Arguments count only in their declared low bits: the estimators read
 * 16 bits of `interval` and 8 bits of `reset`, the front ends 16 bits of
 * `status` and of `reset`, whatever a caller passes above them.
 */
#ifndef PHYSIORATE_H
#define PHYSIORATE_H

#include <stdint.h>

#include "physiorate_version.h" /* PHYSIORATE_VERSION_MAJOR ... _STRING */

/* Status word bits; every other bit is ignored. */
#define PHYSIORATE_TRIGGER_BIT 0x8000u /* bit 15: a beat or breath here */
#define PHYSIORATE_RESET_BIT 0x2000u   /* bit 13: reset the channel here */

/* The six use the C calling convention.  On 32-bit Windows it is named,
 * so that a host compiled with another default convention (MSVC /Gz or
 * /Gr) still calls them correctly; elsewhere there is only one. */
#if defined(_WIN32) && !defined(_WIN64)
#define PHYSIORATE_CALL __cdecl
#else
#define PHYSIORATE_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Estimators: interval in samples to a rate per minute.  A nonzero reset
 * (low 8 bits) empties the estimator and returns 0.  Rates: CalcHR 0, or
 * 25 to 306; CalcPR 0, or 25 to 307; CalcRR 0, or 4 to 65. */
uint16_t PHYSIORATE_CALL CalcHR(uint16_t interval, uint8_t reset);
uint16_t PHYSIORATE_CALL CalcPR(uint16_t interval, uint8_t reset);
int32_t PHYSIORATE_CALL CalcRR(uint16_t interval, uint8_t reset);

/* Front ends: one call per sample; return the channel's held rate, the
 * last rate its estimator gave (MRI_RR_Cal: the last positive one).  A
 * nonzero reset (low 16 bits) or PHYSIORATE_RESET_BIT in status resets
 * the channel and its estimator and returns 0.  Rates: MRI_HR_Cal 0, or
 * 25 to 306; MRI_PR_Cal 0, or 25 to 307; MRI_RR_Cal 0, or 4 to 65. */
int32_t PHYSIORATE_CALL MRI_HR_Cal(uint16_t status, uint16_t reset);
int32_t PHYSIORATE_CALL MRI_PR_Cal(uint16_t status, uint16_t reset);
int32_t PHYSIORATE_CALL MRI_RR_Cal(uint16_t status, uint16_t reset);

#ifdef __cplusplus
}
#endif

#endif /* PHYSIORATE_H */
