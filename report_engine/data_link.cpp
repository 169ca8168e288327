/*
 * Wraps the implementation's moves so the hooks run, in order, only after landing on a row.
 */
#include "report_engine/data_link.h"

namespace report {

void DataLink::MoveFirst() {
  First();
  RunHooks();
}

void DataLink::MoveNext() {
  Next();
  RunHooks();
}

void DataLink::RunHooks() {
  if (Eof()) return;
  for (const MoveHook& hook : hooks_) hook();
}

}  // namespace report
