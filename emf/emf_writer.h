#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "emf/emf_mapping.h"
#include "emf/emf_record.h"
#include "emf/emf_types.h"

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
//   emf.SetLoMetricMapping({x0, y0});
//   TEmfHandle pen = emf.CreatePen({TEmfPenStyle::psSolid, 3, 0x000000FF});
//   emf.SelectObject(pen);
//   emf.MoveTo({x0, y0 - 100});
//   emf.LineTo({x0 + 500, y0 - 100});
//   emf.SaveToFile("page.emf");

class TEmfWriter {
 public:
  explicit TEmfWriter(const TEmfDevice& device = TEmfDevice());

  // --- header ---

  // The picture frame in 0.01 mm (rclFrame), stored as given; the metafile's nominal size.
  // Without it the frame is the bounds converted with the reference device's size.
  void SetFrame(const TRect& frameMm100);
  // Fixes the header's bounds (device units, inclusive) instead of tracking what was drawn.
  void SetBounds(const TRect& boundsDevice);
  // Description stored in the header; pieces separated by '\0', e.g. "Tarvolin\0Diagramm"
  // (build the std::string with its length). The writer adds the closing two NULs; an empty
  // text stores no description.
  void SetDescription(const std::string& utf8);

  const TEmfDevice& Device() const;

  // --- mapping ---

  void SetMapMode(TEmfMapMode mode);
  void SetWindowOrg(TPoint origin);
  void SetWindowExt(TPoint extent);
  void SetViewportOrg(TPoint origin);
  void SetViewportExt(TPoint extent);
  // 0.1 mm per logical unit with y up and the logical point windowOrg at the device's top-left
  // corner: the MM_LOMETRIC mapping, written as MM_ANISOTROPIC with explicit extents taken from
  // the reference device's exact size. Some readers (emf2svg) put the origin of a fixed metric
  // mode at the picture's bottom-left corner; with explicit extents every reader agrees.
  void SetLoMetricMapping(TPoint windowOrg);

  const TEmfMapping& Mapping() const;
  // The current logical-to-device mapping of the reference device, as a reader applies it.
  TPoint LogicalToDevice(TPoint logical) const;
  TPoint DeviceToLogical(TPoint device) const;

  // --- device context state ---

  // Pushes the device context state (of it the writer follows mapping, clip, current position,
  // selected pen and font, text alignment); RestoreDC(-n) goes back n saved states (metafiles allow only such relative values). A value that is not
  // negative or reaches beyond what was saved writes nothing and returns false.
  void SaveDC();
  bool RestoreDC(int32_t relative = -1);
  // Narrows the clip region to the rectangle (logical units); as in GDI the right and bottom
  // edges in device space lie outside.
  void IntersectClipRect(const TRect& logical);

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
  // Delete an object only after another one of its kind (a stock object, say) is selected:
  // readers differ in what they draw with a deleted selected object.
  bool DeleteObject(TEmfHandle handle);

  // --- drawing (logical units) ---

  void MoveTo(TPoint point);
  // A line from the current position with the current pen; the point becomes the position.
  void LineTo(TPoint point);
  // A connected line through the points with the current pen; fewer than two points draw
  // nothing. Neither uses nor moves the current position. Stored with 16-bit coordinates when
  // they all fit.
  void Polyline(const std::vector<TPoint>& points);
  // Outline with the current pen, inside with the current brush.
  void Rectangle(const TRect& rect);
  // Text in UTF-8 at the reference point chosen by SetTextAlign, in the selected font, text
  // colour and background mode. dx, when not empty, holds the advance of each character (one
  // per Unicode code point, logical units) so readers space the glyphs as the caller measured;
  // with a different count it is left out. Pass it whenever the advances are known: Windows
  // spaces glyphs by it, and some tools read an array even where none is stored. Invalid UTF-8
  // bytes become U+FFFD.
  void TextOut(TPoint point, const std::string& utf8, const std::vector<int32_t>& dx = {});
  // Draws the bitmap stretched into the rectangle (logical units); the bitmap's top-left pixel
  // goes to (left, top) and its bottom-right to (right, bottom), so with y up top > bottom.
  // An empty bitmap, or one whose pixel count is not width × height, is not drawn: false.
  bool StretchBitmap(const TRect& dest, const TEmfBitmap& bitmap);

  // --- output ---

  // The complete metafile: header, all records so far, end-of-file record. Can be called
  // more than once; drawing may continue afterwards.
  std::vector<uint8_t> Bytes() const;
  // Writes Bytes() to the file, replacing it. False if the file cannot be written.
  bool SaveToFile(const std::filesystem::path& path) const;

  // Number of records so far, without header and end-of-file record.
  size_t RecordCount() const;
  // The handle table size the header will carry: the highest handle used + 1.
  uint32_t HandleCount() const;
  // The bounds the header will carry (device units, inclusive); nothing drawn gives 0,0,-1,-1.
  TRect Bounds() const;

 private:
  // What the writer remembers of a live object: its kind, and for bounds the pen width or the
  // font.
  struct TObject {
    enum class TKind : uint8_t { koFree, koPen, koBrush, koFont };
    TKind kind = TKind::koFree;
    TEmfPen pen;
    TEmfFont font;
  };
  // The part of the device context state the writer follows; SaveDC pushes it.
  struct TDcState {
    TEmfMapping mapping;
    bool clipped = false;
    TRect clip;     // device units, inclusive, when clipped
    TEmfPen pen;    // selected pen, for the width it adds to the bounds
    bool hasFont = false;
    TEmfFont font;  // selected font, for the size of text in the bounds
    uint32_t textAlign = 0;
    TPoint position;  // current position, logical
  };

  TEmfHandle NewHandle(const TObject& object);
  bool IsAlive(TEmfHandle handle) const;
  void Add(std::vector<uint8_t> record);
  void AddMapping(void (TEmfMapping::*apply)(TPoint), TEmfRecordType type, TPoint value);
  void IncludeDevice(TRect device);
  void IncludeLogical(TPoint a, TPoint b, int32_t margin);
  int32_t PenMargin() const;
  void IncludeText(TPoint point, const std::vector<int32_t>& dx, size_t charCount);
  TRect DefaultFrame() const;
  std::vector<uint8_t> HeaderRecord() const;

  TEmfDevice device_;
  bool hasFrame_ = false;
  TRect frame_;
  bool hasFixedBounds_ = false;
  TRect fixedBounds_;
  std::u16string description_;

  TDcState state_;
  std::vector<TDcState> saved_;

  std::vector<TObject> objects_;  // index = handle; [0] stands for the metafile itself
  uint32_t handleCount_ = 1;

  bool hasDrawn_ = false;
  TRect drawn_;  // device units, inclusive, when hasDrawn_

  std::vector<uint8_t> records_;
  uint32_t recordCount_ = 0;
};
