// A payroll library for tests: records every call in order ("SpisGoTo(12)") and answers from a
// script; an export named in `failIn` raises the library's error instead.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "amounts/payroll_library.h"
#include "support/money.h"

namespace testsupport {

class FakePayrollLibrary : public amounts::PayrollLibrary {
 public:
  std::vector<std::string> calls;
  std::string failIn;  // export name, e.g. "SpisGoTo"
  std::string failMessage = "Ошибка библиотеки зарплаты";

  // Scripted answers.
  std::map<std::string, common::Money> sumInHand;  // by kind; missing kinds give 0
  common::Money sumYderHalfForKod;
  std::map<std::string, std::string> regionNames;
  int nextList = 1;

  void MorvaDataModCreat() override { Call("MorvaDataModCreat"); }
  void MorvaDataModDestroy() override { Call("MorvaDataModDestroy"); }
  void SpisGoTo(int recNo) override { Call("SpisGoTo", std::to_string(recNo)); }
  int MakeListSumNY_OnHalf(int firstMonth, int lastMonth, bool firstHalfOnly,
                           int reserved) override {
    Call("MakeListSumNY_OnHalf", std::to_string(firstMonth) + "," + std::to_string(lastMonth) +
                                     "," + (firstHalfOnly ? "1" : "0") + "," +
                                     std::to_string(reserved));
    return nextList++;
  }
  int GetListSumNY(int list) override {
    Call("GetListSumNY", std::to_string(list));
    return list * 100;
  }
  common::Money SumInHand(const std::string& kind) override {
    Call("SumInHand", kind);
    auto it = sumInHand.find(kind);
    return it == sumInHand.end() ? common::Money() : it->second;
  }
  common::Money SumYderHalfForKod(const std::string& kind, int firstHalf, int lastHalf,
                                  int listSumNY) override {
    Call("SumYderHalfForKod", kind + "," + std::to_string(firstHalf) + "," +
                                  std::to_string(lastHalf) + "," + std::to_string(listSumNY));
    return sumYderHalfForKod;
  }
  void SelectKodYder() override { Call("SelectKodYder"); }
  std::string zRegionName(const std::string& code) override {
    Call("zRegionName", code);
    auto it = regionNames.find(code);
    return it == regionNames.end() ? std::string() : it->second;
  }
  void CallAskFile(const std::string& path) override {
    handedOverHeld = settingsHeld;
    Call("CallAskFile", path);
  }
  // Recorded as the file's handing over, with the findings kept apart.
  void CallAskFileFindings(const std::string& path,
                           const std::vector<std::string>& findings) override {
    handedFindings = findings;
    CallAskFile(path);
  }
  std::vector<std::string> handedFindings;
  // Every change of the settings hold, and whether the file was handed over under the hold.
  void HoldSettings(bool held) override {
    settingsHolds.push_back(held);
    settingsHeld = held;
  }
  std::vector<bool> settingsHolds;
  bool settingsHeld = false;
  bool handedOverHeld = false;

 private:
  void Call(const std::string& name, const std::string& args = {}) {
    calls.push_back(args.empty() && name != "SumInHand" ? name : name + "(" + args + ")");
    if (name == failIn) throw amounts::PayrollError(failMessage);
  }
};

}  // namespace testsupport
