// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>  // needs size_t and FILE declared first
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/limits.h"
#include "engine/formats/readers.h"

namespace zorel {

namespace {

// Some writers put a header of their own before the picture.
constexpr std::size_t kStartSearch = 150;
// A file with more scans is refused: each scan is another pass over the
// whole coefficient buffer, so a tiny file could keep us busy for minutes.
constexpr int kMaxScans = 100;
// The largest picture we accept, held as coefficients (2 bytes a sample, 4
// components, no subsampling) for a progressive file, plus room for the rest.
constexpr long kMaxDecoderMemory = (long{1} << 26) * 4 * 2 + (long{128} << 20);

// Everything libjpeg's callbacks touch. Plain data only: libjpeg leaves its
// frames by longjmp, which must not skip a destructor.
struct JpegSession {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  std::jmp_buf jump;
  jpeg_source_mgr source;
  jpeg_progress_mgr progress;
  char message[JMSG_LENGTH_MAX];
  // Rows whose data had been read when the file ran out; -1 while it has not.
  int rowsAtEnd;
};

JpegSession* SessionOf(j_common_ptr cinfo) {
  return static_cast<JpegSession*>(cinfo->client_data);
}

void JpegErrorExit(j_common_ptr cinfo) {
  JpegSession* session = SessionOf(cinfo);
  (*cinfo->err->format_message)(cinfo, session->message);
  std::longjmp(session->jump, 1);
}

// Warnings (stray bytes, a premature end, an odd progression) are not fatal
// and not shown; they are counted as libjpeg's own handler does.
void JpegEmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0) ++cinfo->err->num_warnings;
}

void JpegOutputMessage(j_common_ptr) {}

void SourceInit(j_decompress_ptr) {}
void SourceTerm(j_decompress_ptr) {}

// The whole file is in the buffer from the start; asking for more means it
// ended early. As libjpeg's own sources do, warn and hand over an end-of-image
// marker, so that the picture is finished from the data there was.
boolean SourceFill(j_decompress_ptr cinfo) {
  static const JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};
  WARNMS(cinfo, JWRN_JPEG_EOF);
  JpegSession* session = SessionOf(reinterpret_cast<j_common_ptr>(cinfo));
  if (session->rowsAtEnd < 0) {
    // Whole iMCU rows read in the scan that was cut; a file that only lacks
    // its end marker has read them all.
    const std::int64_t rows =
        std::int64_t{cinfo->input_iMCU_row} * cinfo->max_v_samp_factor * DCTSIZE;
    session->rowsAtEnd =
        static_cast<int>(std::min<std::int64_t>(rows, std::int64_t{cinfo->image_height}));
  }
  cinfo->src->next_input_byte = kEndOfImage;
  cinfo->src->bytes_in_buffer = sizeof kEndOfImage;
  return TRUE;
}

void SourceSkip(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  while (static_cast<std::size_t>(count) > src->bytes_in_buffer) {
    count -= static_cast<long>(src->bytes_in_buffer);
    (void)(*src->fill_input_buffer)(cinfo);
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void CountScans(j_common_ptr cinfo) {
  auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (dinfo->input_scan_number > kMaxScans) {
    std::snprintf(SessionOf(cinfo)->message, JMSG_LENGTH_MAX, "more than %d scans", kMaxScans);
    std::longjmp(SessionOf(cinfo)->jump, 1);
  }
}

// Destroys libjpeg's state from outside every setjmp frame.
class JpegSessionGuard {
 public:
  explicit JpegSessionGuard(JpegSession* session) : session_(session) {}
  ~JpegSessionGuard() { jpeg_destroy_decompress(&session_->cinfo); }
  JpegSessionGuard(const JpegSessionGuard&) = delete;
  JpegSessionGuard& operator=(const JpegSessionGuard&) = delete;

 private:
  JpegSession* session_;
};

// The setjmp frames below hold no object with a destructor.

bool ReadJpegHeader(JpegSession* s, const std::uint8_t* data, std::size_t size) {
  j_decompress_ptr cinfo = &s->cinfo;
  cinfo->err = jpeg_std_error(&s->errors);
  s->errors.error_exit = JpegErrorExit;
  s->errors.emit_message = JpegEmitMessage;
  s->errors.output_message = JpegOutputMessage;
  cinfo->client_data = s;
  if (setjmp(s->jump)) return false;
  jpeg_create_decompress(cinfo);
  cinfo->client_data = s;
  cinfo->mem->max_memory_to_use = kMaxDecoderMemory;

  s->source.next_input_byte = data;
  s->source.bytes_in_buffer = size;
  s->source.init_source = SourceInit;
  s->source.fill_input_buffer = SourceFill;
  s->source.skip_input_data = SourceSkip;
  s->source.resync_to_restart = jpeg_resync_to_restart;
  s->source.term_source = SourceTerm;
  cinfo->src = &s->source;
  s->progress.progress_monitor = CountScans;
  cinfo->progress = &s->progress;

  jpeg_read_header(cinfo, TRUE);
  return true;
}

// For a multi-scan file this reads every scan into the coefficient buffer.
bool StartJpegDecode(JpegSession* s) {
  if (setjmp(s->jump)) return false;
  jpeg_start_decompress(&s->cinfo);
  return true;
}

// Adobe writes CMYK inverted, so the stored samples already read as "how much
// light": each colour is its own sample scaled by black's.
void CmykRowToRgb(const std::uint8_t* cmyk, std::uint8_t* rgb, std::size_t width) {
  for (std::size_t x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    const unsigned k = cmyk[3];
    rgb[0] = static_cast<std::uint8_t>(cmyk[0] * k / 255);
    rgb[1] = static_cast<std::uint8_t>(cmyk[1] * k / 255);
    rgb[2] = static_cast<std::uint8_t>(cmyk[2] * k / 255);
  }
}

// Decodes into `rows`; RGB output goes straight there, CMYK through `cmykRow`.
// False when libjpeg gave up; output_scanline then counts the whole rows.
bool ReadJpegRows(JpegSession* s, JSAMPARRAY rows, JSAMPROW cmykRow) {
  if (setjmp(s->jump)) return false;
  j_decompress_ptr cinfo = &s->cinfo;
  while (cinfo->output_scanline < cinfo->output_height) {
    const JDIMENSION y = cinfo->output_scanline;
    JDIMENSION got = 0;
    if (cmykRow == nullptr) {
      got = jpeg_read_scanlines(cinfo, rows + y, cinfo->output_height - y);
    } else if ((got = jpeg_read_scanlines(cinfo, &cmykRow, 1)) == 1) {
      CmykRowToRgb(cmykRow, rows[y], cinfo->output_width);
    }
    // Our source never suspends; no progress would loop for ever.
    if (got == 0) ERREXIT(cinfo, JERR_INPUT_EMPTY);
  }
  return true;
}

// The first position (below kStartSearch) where FF D8 FF begins, or size.
std::size_t FindJpegStart(std::span<const std::uint8_t> data) {
  for (std::size_t i = 0; i < kStartSearch && i + 2 < data.size(); ++i) {
    if (data[i] == 0xFF && data[i + 1] == 0xD8 && data[i + 2] == 0xFF) return i;
  }
  return data.size();
}

LoadStatus Refused(const JpegSession& s) {
  return LoadStatus::Rejected(LoadProblem::kDecoderError, std::string("JPEG: ") + s.message);
}

}  // namespace

LoadStatus ReadJpeg(std::span<const std::uint8_t> data, Raster& out) {
  const std::size_t start = FindJpegStart(data);
  if (start == data.size()) {
    return LoadStatus::Rejected(LoadProblem::kNotSupported,
                                "no JPEG start (FF D8 FF) in the first 150 bytes");
  }
  const std::span<const std::uint8_t> jpeg = data.subspan(start);

  JpegSession session{};
  session.rowsAtEnd = -1;
  JpegSessionGuard guard(&session);
  if (!ReadJpegHeader(&session, jpeg.data(), jpeg.size())) return Refused(session);

  j_decompress_ptr cinfo = &session.cinfo;
  const int components = cinfo->num_components;
  if (components != 1 && components != 3 && components != 4) {
    return LoadStatus::Rejected(LoadProblem::kNotSupported,
                                "JPEG: " + std::to_string(components) + " components");
  }
  if (PictureTooLarge(cinfo->image_width, cinfo->image_height)) {
    return TooLargeStatus(cinfo->image_width, cinfo->image_height);
  }
  const bool cmyk = components == 4;
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  cinfo->dct_method = JDCT_ISLOW;
  cinfo->scale_num = 1;
  cinfo->scale_denom = 1;

  const int width = static_cast<int>(cinfo->image_width);
  const int height = static_cast<int>(cinfo->image_height);
  Raster picture(width, height, 24);
  std::vector<JSAMPROW> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = picture.Row(y);
  std::vector<JSAMPLE> cmykRow(cmyk ? static_cast<std::size_t>(width) * 4 : 0);

  // No row exists yet, so an error here refuses the file like a bad header. A
  // multi-scan file has all its scans read here, the scan limit included.
  if (!StartJpegDecode(&session)) return Refused(session);
  if (cinfo->output_width != cinfo->image_width || cinfo->output_height != cinfo->image_height ||
      cinfo->output_components != (cmyk ? 4 : 3)) {
    return LoadStatus::Rejected(LoadProblem::kNotSupported, "JPEG: unexpected output layout");
  }

  LoadStatus status = LoadStatus::Picture();
  if (!ReadJpegRows(&session, rows.data(), cmyk ? cmykRow.data() : nullptr)) {
    // The picture keeps its size and the rows read so far, the rest black; the
    // caller gets it with a status that says so.
    const int done = static_cast<int>(cinfo->output_scanline);
    for (int y = done; y < height; ++y) {
      std::fill_n(picture.Row(y), static_cast<std::size_t>(width) * Raster::kBytesPerPixel, 0);
    }
    // Not a rejection: the picture comes with it.
    status.problem = LoadProblem::kMalformed;
    status.detail =
        "JPEG: rows from " + std::to_string(done) + " on are black (" + session.message + ")";
    status.invented = "the picture is damaged (rows " + std::to_string(done) + " of " +
                      std::to_string(height) + " decoded: " + session.message +
                      "); its shape below is invented";
    status.inventedShape = InventedShape(done, height, true);
  } else if (session.rowsAtEnd >= 0 && session.rowsAtEnd < height) {
    status.invented = PictureEndsEarly(session.rowsAtEnd, height, true);
    status.inventedShape = InventedShape(session.rowsAtEnd, height, true);
    // Earlier scans of a progressive file cover the rest, only coarsely.
    if (jpeg_has_multiple_scans(cinfo)) {
      status.invented = "the picture ends early (rows " + std::to_string(session.rowsAtEnd) +
                        " of " + std::to_string(height) + " decoded in its last scan, scan " +
                        std::to_string(cinfo->input_scan_number) +
                        "); its shape below is blurred or invented";
      status.inventedShape = InventedShape(session.rowsAtEnd, height, true, true);
    }
  }
  out = std::move(picture);
  return status;
}

}  // namespace zorel
