/* SPDX-License-Identifier: MIT */
/*
 * The six exported functions with the types of their definitions: every
 * argument a whole 32-bit register, so that a caller can pass bits above
 * the declared widths, as a host written in another language does.  On
 * the Arm procedure call standard these are the same binary interface as
 * the public header's prototypes.  model_exports.cpp holds these types
 * to the library's definitions.
 *
 * What it does not do: it is no header for firmware; a program that
 * includes it does not include physiorate.h, so that no program declares
 * one function with two types.
 */
#ifndef PHYSIORATE_CASES_WIDE_CALLS_H
#define PHYSIORATE_CASES_WIDE_CALLS_H

#include <stdint.h>

uint32_t CalcHR(uint32_t interval, uint32_t reset);
uint32_t CalcPR(uint32_t interval, uint32_t reset);
int32_t CalcRR(uint32_t interval, uint32_t reset);
int32_t MRI_HR_Cal(uint32_t status, uint32_t reset);
int32_t MRI_PR_Cal(uint32_t status, uint32_t reset);
int32_t MRI_RR_Cal(uint32_t status, uint32_t reset);

#endif
