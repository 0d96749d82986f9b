#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "plot/emf_mapping.h"
#include "plot/emf_types.h"

// Writer for Windows enhanced metafiles (EMF), standard library only.
//
// TEmfWriter collects EMF records in memory, in the order the caller issues them, and produces the
// complete file (header, records, end-of-file record) on demand. It behaves like a recording GDI
// device context: the caller sets a mapping, creates and selects pens, brushes and fonts, and
// draws in logical units. Everything is little-endian and 4-byte aligned as readers expect.
//
// The writer follows the mapping state (map mode, window and viewport) and the clip rectangle
// itself, so it can fill in the header's bounds (device units of the reference device) from what
// was drawn, and convert between logical and device points for its caller.
//
// Typical use for a page 0.1 mm per logical unit with y up, top-left corner of the drawing at
// logical (x0, y0):
//
//   TEmfWriter emf;
//   emf.SetFrame({0, 0, widthMm100, heightMm100});
//   emf.SetMapMode(TEmfMapMode::mmLoMetric);
//   emf.SetWindowOrg({x0, y0});
//   TEmfHandle pen = emf.CreatePen({TEmfPenStyle::psSolid, 3, 0x000000FF});
//   emf.SelectObject(pen);
//   emf.MoveTo({x0, y0 - 100});
//   emf.LineTo({x0 + 500, y0 - 100});
//   emf.SaveToFile("page.emf");

class TEmfWriter {
 public:
  explicit TEmfWriter(const TEmfDevice& device = TEmfDevice());

  // --- header ---

  // The picture frame in 0.01 mm (rclFrame), inclusive, as the metafile's nominal size.
  // Without it the frame is derived from the bounds and the reference device.
  void SetFrame(const TEmfRect& frameMm100);
  // Fixes the header's bounds (device units, inclusive) instead of tracking what was drawn.
  void SetBounds(const TEmfRect& boundsDevice);
  // Description stored in the header; pieces separated by '\0', e.g. "Tarvolin\0Diagramm"
  // (pass a std::string built with its length). The writer adds the final two NULs.
  void SetDescription(const std::string& utf8);

  const TEmfDevice& Device() const;

  // --- mapping ---

  void SetMapMode(TEmfMapMode mode);
  void SetWindowOrg(TEmfPoint origin);
  void SetWindowExt(TEmfPoint extent);
  void SetViewportOrg(TEmfPoint origin);
  void SetViewportExt(TEmfPoint extent);

  // The current logical-to-device mapping of the reference device, as a reader applies it.
  TEmfPoint LogicalToDevice(TEmfPoint logical) const;
  TEmfPoint DeviceToLogical(TEmfPoint device) const;

  // --- device context state ---

  // Pushes mapping and clip state; RestoreDC(-1) pops the last one (relative, negative values
  // only, as GDI allows in metafiles). Restoring more than was saved is ignored.
  void SaveDC();
  void RestoreDC(int32_t relative = -1);
  // Narrows the clip region to the rectangle (logical units), as GDI does: the right and
  // bottom edges in device space are excluded.
  void IntersectClipRect(const TEmfRect& logical);

  void SetTextColor(TEmfColor color);
  void SetBkColor(TEmfColor color);
  void SetBkMode(TEmfBkMode mode);
  void SetTextAlign(TEmfHAlign horizontal, TEmfVAlign vertical);
  void SetMixMode(TEmfMixMode mode);

  // --- objects ---

  // Each create call returns a new handle; handles freed by DeleteObject are reused.
  TEmfHandle CreatePen(const TEmfPen& pen);
  TEmfHandle CreateBrush(TEmfBrushStyle style, TEmfColor color);
  TEmfHandle CreateFont(const TEmfFont& font);
  // Selecting or deleting a handle that is not alive writes nothing and returns false.
  bool SelectObject(TEmfHandle handle);
  void SelectStockObject(TEmfStockObject object);
  // Deleting the selected object is allowed; the reader then falls back to the stock object.
  bool DeleteObject(TEmfHandle handle);

  // --- drawing (logical units) ---

  void MoveTo(TEmfPoint point);
  void LineTo(TEmfPoint point);
  // A connected line through the points with the current pen; fewer than two points draw
  // nothing. Does not use or move the current position.
  void Polyline(const std::vector<TEmfPoint>& points);
  // Outline with the current pen, inside with the current brush.
  void Rectangle(const TEmfRect& rect);
  // Text in UTF-8 at the reference point chosen by SetTextAlign, in the selected font, text
  // colour and background mode. dx, when not empty, holds the advance of each character (one
  // per Unicode code point, logical units) so readers space the glyphs as the caller measured;
  // with another count it is ignored. Invalid UTF-8 bytes become U+FFFD.
  void TextOut(TEmfPoint point, const std::string& utf8, const std::vector<int32_t>& dx = {});
  // Draws the bitmap stretched into the rectangle (logical units); the bitmap's top-left pixel
  // goes to (left, top) and its bottom-right to (right, bottom), so with y up top > bottom.
  // A bitmap whose pixel count does not match width × height, or that is empty, is not drawn
  // and false is returned.
  bool StretchBitmap(const TEmfRect& dest, const TEmfBitmap& bitmap);

  // --- output ---

  // The complete metafile: header, all records so far, end-of-file record. Can be called
  // more than once; drawing may continue afterwards.
  std::vector<uint8_t> Bytes() const;
  // Writes Bytes() to the file, replacing it. False if the file cannot be written.
  bool SaveToFile(const std::filesystem::path& path) const;

  // Number of records so far, without header and end-of-file record.
  size_t RecordCount() const;
  // The bounds the header will carry (device units, inclusive); empty drawing gives 0,0,-1,-1.
  TEmfRect Bounds() const;

 private:
  // What the writer remembers of a live object, for bounds and for SelectObject checks.
  struct TObject {
    enum class TKind : uint8_t { koFree, koPen, koBrush, koFont };
    TKind kind = TKind::koFree;
    int32_t penWidth = 0;  // logical units, pens only
    TEmfFont font;         // fonts only
  };
  struct TDcState {
    TEmfMapping mapping;
    bool clipped = false;
    TEmfRect clip;  // device units, inclusive, when clipped
  };

  TEmfHandle NewHandle(TObject object);
  bool IsAlive(TEmfHandle handle) const;
  void AddRecord(const std::vector<uint8_t>& record);
  void IncludeLogical(TEmfPoint logical, int32_t margin);
  void IncludeDevice(TEmfRect device);
  int32_t PenMargin() const;
  TEmfRect TextBox(TEmfPoint point, int32_t advance, size_t charCount) const;

  TEmfDevice device_;
  bool hasFrame_ = false;
  TEmfRect frame_;
  bool hasFixedBounds_ = false;
  TEmfRect fixedBounds_;
  std::u16string description_;

  TDcState state_;
  std::vector<TDcState> saved_;
  TEmfPoint position_;
  uint32_t textAlign_ = 0;

  std::vector<TObject> objects_;  // index = handle; [0] stands for the metafile itself
  uint32_t handleCount_ = 1;      // highest handle ever used + 1 (nHandles)
  TEmfHandle selectedPen_ = 0;    // 0: a stock pen
  int32_t stockPenWidth_ = 0;
  TEmfHandle selectedFont_ = 0;

  bool hasDrawn_ = false;
  TEmfRect drawn_;  // device units, inclusive, when hasDrawn_

  std::vector<uint8_t> records_;
  uint32_t recordCount_ = 0;
};
