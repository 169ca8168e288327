#include "report_engine/preparation.h"

#include <optional>

#include "report_engine/band_layout.h"
#include "report_engine/compiled_template.h"
#include "report_engine/report_context.h"

namespace report {

namespace {

constexpr double kTolerance = 1e-6;  // mm; heights are sums of tenths

// Where the last shown data row went, so that it can follow the list footer to a new page.
struct PlacedRow {
  size_t texts = 0, lines = 0;  // the page's item counts before the row
  double top = 0;
  LaidOutBand band;
};

class Preparer {
 public:
  Preparer(const Template& tpl, const PrepareSetup& setup)
      : tpl_(tpl), compiled_(tpl), context_(compiled_, setup), setup_(setup) {}

  PreparedReport Run() {
    int passes = tpl_.twoPass ? 2 : 1;
    for (pass_ = 1; pass_ <= passes; ++pass_) RunPass();
    return std::move(report_);
  }

 private:
  double Top() const { return tpl_.page.margins.top; }
  double Bottom() const { return tpl_.page.Height() - tpl_.page.margins.bottom; }
  bool AtBodyStart() const { return y_ <= bodyStart_ + kTolerance; }

  void RunPass() {
    report_ = {};
    lastRow_.reset();
    context_.BeginPass();
    AddPage();
    Print(BandKind::Title);
    PrintPageHeader();
    Print(BandKind::ListHeader);
    RunRows();
    KeepLastRowWithFooter();
    Print(BandKind::ListFooter);
    Print(BandKind::Summary);
  }

  void AddPage() {
    report_.pages.push_back({tpl_.page.Width(), tpl_.page.Height(), {}, {}});
    context_.pageNumber = static_cast<int>(report_.pages.size());
    y_ = bodyStart_ = Top();
  }

  void NewPage() {
    AddPage();
    PrintPageHeader();
  }

  void PrintPageHeader() {
    const CompiledBand* header = compiled_.FindBand(BandKind::PageHeader);
    if (header && context_.Test(header->visibleIf))
      Place(LayOutBand(*header, context_, Left(), fonts_));
    bodyStart_ = y_;
  }

  double Left() const { return tpl_.page.margins.left; }

  void Print(BandKind kind) {
    const CompiledBand* band = compiled_.FindBand(kind);
    if (!band || !context_.Test(band->visibleIf)) return;
    ApplyNewPageRule(*band);
    LaidOutBand laid = LayOutBand(*band, context_, Left(), fonts_);
    Fit(laid.height);
    Place(laid);
  }

  void RunRows() {
    DataLink* link = setup_.dataLink;
    const CompiledBand* row = compiled_.FindBand(BandKind::DataRow);
    if (!link) return;
    for (link->MoveFirst(); !link->Eof(); link->MoveNext()) {
      if (row) PrintRow(*row);
    }
  }

  void PrintRow(const CompiledBand& row) {
    if (!context_.Test(row.visibleIf)) return;
    ++context_.rowNumber;
    ApplyNewPageRule(row);
    context_.AccumulateRow();
    LaidOutBand laid = LayOutBand(row, context_, Left(), fonts_);
    Fit(laid.height);
    const PreparedPage& page = report_.pages.back();
    lastRow_ = PlacedRow{page.texts.size(), page.lines.size(), y_, laid};
    Place(laid);
    if (setup_.progress) setup_.progress(pass_, context_.rowNumber);
  }

  void ApplyNewPageRule(const CompiledBand& band) {
    if (!band.newPageIf || AtBodyStart()) return;
    context_.freeSpace = Bottom() - y_;
    if (context_.Test(band.newPageIf)) NewPage();
  }

  void Fit(double height) {
    if (y_ + height > Bottom() + kTolerance && !AtBodyStart()) NewPage();
  }

  void Place(const LaidOutBand& laid) {
    PlaceBand(laid, y_, report_.pages.back());
    y_ += laid.height;
  }

  double NominalHeight(BandKind kind) const {
    const Band* band = tpl_.FindBand(kind);
    return band ? band->height : 0;
  }

  // The last shown row goes to a new page when the list footer and the summary would not fit
  // after it, so they never stand on a page of their own; unless it already heads its page, or
  // the three would not fit on a new page either.
  void KeepLastRowWithFooter() {
    const Band* row = tpl_.FindBand(BandKind::DataRow);
    if (!row || !row->keepWithFooter || !lastRow_) return;
    double after = NominalHeight(BandKind::ListFooter) + NominalHeight(BandKind::Summary);
    if (y_ + after <= Bottom() + kTolerance) return;
    if (lastRow_->top <= bodyStart_ + kTolerance) return;
    double freshStart = Top() + NominalHeight(BandKind::PageHeader);
    if (freshStart + lastRow_->band.height + after > Bottom() + kTolerance) return;
    PreparedPage& page = report_.pages.back();
    page.texts.resize(lastRow_->texts);
    page.lines.resize(lastRow_->lines);
    NewPage();
    Place(lastRow_->band);
  }

  const Template& tpl_;
  CompiledTemplate compiled_;
  ReportContext context_;
  const PrepareSetup& setup_;
  PreparedReport report_;
  std::optional<PlacedRow> lastRow_;
  FontBook fonts_;
  int pass_ = 0;
  double y_ = 0;          // mm from the paper's top: where the next band goes
  double bodyStart_ = 0;  // where the page's list begins, below its page header
};

}  // namespace

PreparedReport PrepareReport(const Template& tpl, const PrepareSetup& setup) {
  return Preparer(tpl, setup).Run();
}

}  // namespace report
