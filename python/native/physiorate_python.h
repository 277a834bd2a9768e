/* SPDX-License-Identifier: MIT */
/*
 * physiorate_python.h - the native half of the Python package: whole
 * arrays driven through the library's exported functions, so that the
 * per-sample loop runs here and not in the interpreter.  The package loads
 * this library with ctypes, which releases the interpreter's lock around
 * each call, so calls on different channels run at once in threads.
 *
 * It is an adapter: the host module drives each channel (a reset before
 * the stream, the front end once a sample, or the estimator once an
 * interval with the host keeping the held rate) and makes its display
 * rows once a second with the stale rule, as for physiorate-replay.  It
 * also opens WFDB records with the recordings module.
 *
 * What it does not do: it takes no locks and checks no input beyond what
 * keeps it safe: the package serialises the calls of one channel and
 * refuses bad arrays with its own messages first.  Every function returns
 * a negative status for an argument it cannot work with.
 */
#ifndef PHYSIORATE_PYTHON_H
#define PHYSIORATE_PYTHON_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Negative results. */
#define PHYSIORATE_PY_BAD_CHANNEL (-1)  /* not 0 (HR), 1 (PR) or 2 (RR) */
#define PHYSIORATE_PY_BAD_ORDER (-2)    /* marks that fall */
#define PHYSIORATE_PY_BAD_CAPACITY (-3) /* too few rows given */
#define PHYSIORATE_PY_BAD_INPUT (-4)    /* input the message describes */
#define PHYSIORATE_PY_FAULT (-5)        /* out of memory, an internal fault */

/* The project's version, as the build states it. */
const char *physiorate_py_version(void);

/* The facts of the host layer that the package states too. */
typedef struct {
  uint16_t trigger_bit;      /* a trigger mark at this sample */
  uint16_t reset_bit;        /* reset the channel at this sample */
  uint16_t longest_interval; /* the longest interval handed over */
  uint64_t longest_seconds;  /* the longest stream of any input form */
  const char *longest_text;  /* the same, in words ("7 days") */
} physiorate_py_facts;
const physiorate_py_facts *physiorate_py_host_facts(void);

/* The name and the words of the readers' fault `i`, from 0, or NULL past
 * the last. */
const char *physiorate_py_fault_name(int i);
const char *physiorate_py_fault_text(int i);

/* The channel's samples per second, or 0 for no channel. */
unsigned physiorate_py_samples_per_second(int channel);

/* The rows of the display, one a second: rate held at the end of the
 * second, and 1 where the channel's last trigger mark (or reset, or the
 * start) lies more than stale_after seconds back.  NULL rates: no rows. */
typedef struct {
  int32_t *rate;
  uint8_t *stale;
  size_t capacity;
  double stale_after;
} physiorate_py_rows;

/* The three streams below take their input as an array view: `n`
 * elements, the first at `values`, each `stride` bytes (negative, zero or
 * unaligned, as a NumPy view has it) from the one before.  They read it
 * where it lies and copy none of it. */

/* Status words (uint16) through the front end after a reset.  `rates` (NULL:
 * not wanted) gets the held rate after every word.  Returns the rows made. */
int64_t physiorate_py_status(int channel, const void *values, ptrdiff_t stride,
                             size_t n, int32_t *rates, physiorate_py_rows rows);

/* Trigger marks (uint64) at the channel's samples, never falling (equal ones
 * are one mark), through the front end after a reset: plain samples between
 * them, one second of them after the last.  `rates` gets the held rate
 * after each mark's sample.  Returns the rows made. */
int64_t physiorate_py_marks(int channel, const void *values, ptrdiff_t stride,
                            size_t n, int32_t *rates, physiorate_py_rows rows);

/* Intervals (uint16, 1 to 65535 samples) through the estimator after its reset,
 * the host keeping the held rate (RR: only a positive answer), the first
 * mark at sample 0 arming the channel.  `rates` gets the held rate after
 * each interval.  Returns the rows made. */
int64_t physiorate_py_intervals(int channel, const void *values,
                                ptrdiff_t stride, size_t n, int32_t *rates,
                                physiorate_py_rows rows);

/* The display rows the stream of a route gives (0 status words, 1 trigger
 * marks, 2 intervals, read as above): one a second while it lasts, the
 * marks' and intervals' second of plain samples after the last mark
 * included.  Negative for a channel or route unknown. */
int64_t physiorate_py_row_count(int channel, int route, const void *values,
                                ptrdiff_t stride, size_t n);

/* Each value / divisor seconds placed on the channel's samples as the
 * readers place a trigger time (recordings::to_sample). */
int physiorate_py_to_samples(int channel, const double *values, size_t n,
                             double divisor, uint64_t *samples);

/* A WFDB annotation file read as physiorate-replay reads one (the file,
 * the .hea beside it, the rate agreement, the size limits) and decoded:
 * its beat times in the record's samples and its frequency.  `fs` is the
 * rate given, or 0 for none.  Returns the record, or NULL with *status
 * PHYSIORATE_PY_BAD_INPUT (a file that cannot be used) or
 * PHYSIORATE_PY_FAULT, and the message. */
typedef struct physiorate_py_record physiorate_py_record;
physiorate_py_record *physiorate_py_open_wfdb(const char *path, double fs,
                                              int *status, char *message,
                                              size_t message_size);
double physiorate_py_record_fs(const physiorate_py_record *record);
size_t physiorate_py_record_beats(const physiorate_py_record *record);
/* Copies the beat times into `times`, which holds record_beats of them. */
void physiorate_py_record_copy(const physiorate_py_record *record,
                               int64_t *times);
void physiorate_py_close_record(physiorate_py_record *record);

#ifdef __cplusplus
}
#endif

#endif /* PHYSIORATE_PYTHON_H */
