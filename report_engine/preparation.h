// Preparation: the bands of a template laid out over the rows of the data link into pages.
//
// Order: the title once, then the page header (at the top of every later page too), the list
// header once, one data row per row of the link whose visibility rule holds (hidden rows take no
// space, no row number and no part in the totals), the list footer, the summary. A band that does
// not fit on the rest of the page goes to a new page, as does a band whose new-page rule holds
// (except at the top of a page). A template with two passes is laid out twice: the first pass only
// lets its scripts store totals for the second.
#pragma once

#include "report_engine/prepare_setup.h"
#include "report_engine/prepared_report.h"
#include "report_engine/template_model.h"

namespace report {

// ReportError for a faulty expression, an unknown name or function; what the data link, its hooks
// or the user function raise passes through unchanged.
PreparedReport PrepareReport(const Template& tpl, const PrepareSetup& setup);

}  // namespace report
