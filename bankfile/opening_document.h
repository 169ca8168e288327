// The account opening and card re-issue documents for the bank: header, one block per employee
// and trailer, each returned as UTF-8 lines ended by CR LF (the file procedure converts them to
// windows-1251 when it writes them).
#pragma once

#include <string>

#include "amounts/run_context.h"

namespace bankfile {

// The XML declaration, the root start tag with the company's contract attributes and a new
// document identifier, and the start tag of the body "ОткрытиеСчетов".
std::string OpeningHeader(amounts::RunContext& context);

// The opening block of the employee on which SPIS.DBF stands, numbered `written` + 1: name,
// passport, birth, addresses, place of birth, phones and the embossed name.
std::string OpeningEmployee(amounts::RunContext& context, int written);

// The re-issue block of the employee on which SPIS.DBF stands, numbered `written` + 1: name,
// bank office, passport and card account. Never empty.
std::string RemakeEmployee(amounts::RunContext& context, int written);

// The end of the body and the control sums: `count` blocks, total "0".
std::string OpeningTrailer(int count);

}  // namespace bankfile
