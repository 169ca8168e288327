#include "report_engine/preparation.h"

#include <iterator>
#include <vector>

#include "report_engine/band_layout.h"
#include "report_engine/compiled_template.h"
#include "report_engine/report_context.h"

namespace report {

namespace {

constexpr double kTolerance = 1e-6;  // mm; heights are sums of tenths

// Where the last shown data row went, so that it can follow the list footer to a new page.
struct PlacedRow {
  size_t textCount = 0, lineCount = 0;  // the page's item counts before the row
  double top = 0;
  double height = 0;
  // The tops of its texts from the row's top, and its lines as laid out: the row is placed again
  // from these, so that it lands exactly where it would had it started the page.
  std::vector<double> textTops;
  std::vector<PreparedLine> laidLines;
};

class Preparer {
 public:
  Preparer(const Template& tpl, const PrepareSetup& setup)
      : tpl_(tpl),
        compiled_(tpl),
        context_(compiled_, setup),
        setup_(setup),
        layout_(tpl.page.margins.left, fonts_) {}

  PreparedReport Run() {
    passes_ = tpl_.twoPass ? 2 : 1;
    for (pass_ = 1; pass_ <= passes_; ++pass_) RunPass();
    FinishPage();
    return std::move(report_);
  }

 private:
  double Top() const { return tpl_.page.margins.top; }
  double Bottom() const { return tpl_.page.Height() - tpl_.page.margins.bottom; }
  bool AtBodyStart() const { return y_ <= bodyStart_ + kTolerance; }
  // Only the last pass keeps what it lays out; an earlier one only runs the scripts and breaks
  // the pages, for what the scripts store and for the page numbers.
  BandItems Items() const { return pass_ == passes_ ? BandItems::Kept : BandItems::HeightOnly; }

  void RunPass() {
    report_ = {};
    hasLastRow_ = false;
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
    FinishPage();
    PreparedPage page{tpl_.page.Width(), tpl_.page.Height(), {}, {}};
    if (!report_.pages.empty()) {
      // The pages of a list are alike: room for as many items as the page before took.
      page.texts.reserve(report_.pages.back().texts.size());
      page.lines.reserve(report_.pages.back().lines.size());
    }
    report_.pages.push_back(std::move(page));
    context_.pageNumber = static_cast<int>(report_.pages.size());
    y_ = bodyStart_ = Top();
  }

  void NewPage() {
    AddPage();
    PrintPageHeader();
  }

  // A page of a report kept for long holds no spare room.
  void FinishPage() {
    if (report_.pages.empty()) return;
    report_.pages.back().texts.shrink_to_fit();
    report_.pages.back().lines.shrink_to_fit();
  }

  void PrintPageHeader() {
    const CompiledBand* header = compiled_.FindBand(BandKind::PageHeader);
    if (header && context_.Test(header->visibleIf)) {
      layout_.LayOut(*header, context_, Items(), headerLaid_);
      Place(headerLaid_);
    }
    bodyStart_ = y_;
  }

  void Print(BandKind kind) {
    const CompiledBand* band = compiled_.FindBand(kind);
    if (!band || !context_.Test(band->visibleIf)) return;
    ApplyNewPageRule(*band);
    layout_.LayOut(*band, context_, Items(), laid_);
    Fit(laid_.height);
    Place(laid_);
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
    layout_.LayOut(row, context_, Items(), laid_);
    Fit(laid_.height);
    RememberLastRow();
    Place(laid_);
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

  void RememberLastRow() {
    const PreparedPage& page = report_.pages.back();
    hasLastRow_ = true;
    lastRow_.textCount = page.texts.size();
    lastRow_.lineCount = page.lines.size();
    lastRow_.top = y_;
    lastRow_.height = laid_.height;
    lastRow_.textTops.clear();
    for (const PreparedText& text : laid_.texts) lastRow_.textTops.push_back(text.rect.top);
    lastRow_.laidLines.assign(laid_.lines.begin(), laid_.lines.end());
  }

  void Place(LaidOutBand& laid) {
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
    if (!row || !row->keepWithFooter || !hasLastRow_) return;
    double after = NominalHeight(BandKind::ListFooter) + NominalHeight(BandKind::Summary);
    if (y_ + after <= Bottom() + kTolerance) return;
    if (lastRow_.top <= bodyStart_ + kTolerance) return;
    double freshStart = Top() + NominalHeight(BandKind::PageHeader);
    if (freshStart + lastRow_.height + after > Bottom() + kTolerance) return;
    PreparedPage& page = report_.pages.back();
    laid_.height = lastRow_.height;
    laid_.texts.assign(std::make_move_iterator(page.texts.begin() + lastRow_.textCount),
                       std::make_move_iterator(page.texts.end()));
    laid_.lines = lastRow_.laidLines;
    page.texts.resize(lastRow_.textCount);
    page.lines.truncate(lastRow_.lineCount);
    for (size_t i = 0; i < laid_.texts.size(); ++i) laid_.texts[i].rect.top = lastRow_.textTops[i];
    NewPage();
    Place(laid_);
  }

  const Template& tpl_;
  CompiledTemplate compiled_;
  ReportContext context_;
  const PrepareSetup& setup_;
  PreparedReport report_;
  PlacedRow lastRow_;
  bool hasLastRow_ = false;
  FontBook fonts_;
  BandLayout layout_;
  LaidOutBand laid_;        // the band being placed
  LaidOutBand headerLaid_;  // the page header, laid out while a band waits for its new page
  int pass_ = 0, passes_ = 1;
  double y_ = 0;          // mm from the paper's top: where the next band goes
  double bodyStart_ = 0;  // where the page's list begins, below its page header
};

}  // namespace

PreparedReport PrepareReport(const Template& tpl, const PrepareSetup& setup) {
  return Preparer(tpl, setup).Run();
}

}  // namespace report
