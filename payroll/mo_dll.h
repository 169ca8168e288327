// The C interface of the payroll library Mo_dll, as the bank module imports it. Texts are
// windows-1251; a short text is a length byte followed by up to 255 bytes; Money is a signed
// 64-bit count of ten-thousandths of a rouble.
//
// An export never lets an error escape across the C boundary: it records the error's message,
// returns 0 (or an empty result), and MoLastError() gives that message until the next export
// succeeds. The caller checks MoLastError() after every call.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MO_EXPORT __attribute__((visibility("default")))

MO_EXPORT void MorvaDataModCreat(void);
MO_EXPORT void MorvaDataModDestroy(void);
MO_EXPORT void SpisGoTo(int32_t recNo);
MO_EXPORT int32_t MakeListSumNY_OnHalf(int32_t firstMonth, int32_t lastMonth, int32_t firstHalfOnly,
                                       int32_t reserved);
MO_EXPORT int32_t GetListSumNY(int32_t list);
// kind: NUL-terminated windows-1251 text, empty or one kind code.
MO_EXPORT int64_t SumInHand(const char* kind);
// kind: short text.
MO_EXPORT int64_t SumYderHalfForKod(const unsigned char* kind, int32_t firstHalf, int32_t lastHalf,
                                    int32_t listSumNY);
MO_EXPORT void SelectKodYder(void);
// code, result: short texts; result must hold 256 bytes. Returns result.
MO_EXPORT unsigned char* zRegionName(const unsigned char* code, unsigned char* result);
// path: short text, the full name of the exchange file.
MO_EXPORT void CallAskFile(const unsigned char* path);
// unic: short text, the UNIC of the employee on which the program stands after SpisGoTo. An error
// when the library's current record holds another employee (SPIS.DBF changed between the program's
// reading and the library's).
MO_EXPORT void MoConfirmSpisUnic(const unsigned char* unic);
// CallAskFile with what the bank's intake check found in the file. findings: NUL-terminated
// windows-1251 text, one finding a line ("\n" between lines), empty when there are none.
MO_EXPORT void CallAskFileFindings(const unsigned char* path, const char* findings);
// hold 1: the program has written the run's conditions; the company settings read at the next
// question are kept as then read, with no look at the file, until MoHoldSettings(0), so that a run
// is made under one set of conditions and asking every employee's amounts costs no system call.
// hold 0: the settings are read again whenever the file has changed.
MO_EXPORT void MoHoldSettings(int32_t hold);
// The message (windows-1251, NUL-terminated) of the error raised inside the last export, or an
// empty text when it succeeded. Valid until the next call.
MO_EXPORT const char* MoLastError(void);

#ifdef __cplusplus
}
#endif
