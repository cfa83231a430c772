/*
 * Codes 8-bit interleaved pictures into bare JPEG 2000 codestreams and back through OpenJPEG,
 * entirely in memory. The library pulls and pushes bytes through four callbacks that share one
 * position in a Memory, while its error text collects in a Messages. Both are handed over as raw
 * pointers, so each is declared before the codec or stream that uses it and is destroyed after it.
 * Failures become exceptions once the library call has returned, and the owning handles free its
 * objects on the way out.
 */
#include "engine/formats/j2k_codec.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/error.h"

namespace zorel {

namespace {

// OpenJPEG reports through callbacks and plain return values; its first
// error is kept here and thrown once control is back in our frames.
struct Messages {
  std::string error;
};

// Trailing newlines and spaces are trimmed so that the text can end an exception message. A
// message of nothing else leaves the string empty, and a later one may then take its place.
void KeepError(const char* message, void* data) {
  auto* messages = static_cast<Messages*>(data);
  if (!messages->error.empty()) return;
  messages->error = message;
  while (!messages->error.empty() &&
         (messages->error.back() == '\n' || messages->error.back() == ' ')) {
    messages->error.pop_back();
  }
}

void Ignore(const char*, void*) {}

struct CodecFree {
  void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamFree {
  void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct ImageFree {
  void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
using Codec = std::unique_ptr<opj_codec_t, CodecFree>;
using Stream = std::unique_ptr<opj_stream_t, StreamFree>;
using Image = std::unique_ptr<opj_image_t, ImageFree>;

// Bytes in memory as a stream: written into `bytes`, or read from `in`.
struct Memory {
  std::vector<std::uint8_t> bytes;
  // An empty `in` also marks the Memory as one being written: skip and seek apply their end limit
  // only when it holds data.
  std::span<const std::uint8_t> in;
  std::size_t at = 0;

  std::size_t Size() const { return in.empty() ? bytes.size() : in.size(); }
};

// OpenJPEG takes -1, not 0, as the end of the stream. With 10 bytes and the position at 8, a
// request for 4 copies 2, and the next request gets -1.
OPJ_SIZE_T ReadMemory(void* buffer, OPJ_SIZE_T count, void* data) {
  auto* memory = static_cast<Memory*>(data);
  if (memory->at >= memory->in.size()) return static_cast<OPJ_SIZE_T>(-1);
  const std::size_t n = std::min<std::size_t>(count, memory->in.size() - memory->at);
  std::memcpy(buffer, memory->in.data() + memory->at, n);
  memory->at += n;
  return n;
}

OPJ_SIZE_T WriteMemory(void* buffer, OPJ_SIZE_T count, void* data) {
  auto* memory = static_cast<Memory*>(data);
  const auto* from = static_cast<const std::uint8_t*>(buffer);
  // Grows only when the write passes the end, so a write after a seek back overwrites in place. If
  // a skip left the position beyond the end, resize fills the gap with zeros.
  if (memory->at + count > memory->bytes.size()) memory->bytes.resize(memory->at + count);
  std::memcpy(memory->bytes.data() + memory->at, from, count);
  memory->at += count;
  return count;
}

// `count` is relative and may be negative, but not reach before the start. A skip past the end of
// input parks the position at the end, so that the next read reports the end of the stream. When
// writing there is no upper limit.
OPJ_OFF_T SkipMemory(OPJ_OFF_T count, void* data) {
  auto* memory = static_cast<Memory*>(data);
  const auto to = static_cast<OPJ_OFF_T>(memory->at) + count;
  if (to < 0) return -1;
  if (!memory->in.empty() && static_cast<std::size_t>(to) > memory->in.size()) {
    memory->at = memory->in.size();
    return -1;
  }
  memory->at = static_cast<std::size_t>(to);
  return count;
}

// Unlike a skip, `to` is absolute, and a refused seek leaves the position unchanged. Seeking
// exactly to the end of the input is allowed.
OPJ_BOOL SeekMemory(OPJ_OFF_T to, void* data) {
  auto* memory = static_cast<Memory*>(data);
  if (to < 0 || (!memory->in.empty() && static_cast<std::size_t>(to) > memory->in.size())) {
    return OPJ_FALSE;
  }
  memory->at = static_cast<std::size_t>(to);
  return OPJ_TRUE;
}

// The stream keeps the address of `memory` without owning it (no free function is given), so
// `memory` must outlive the stream and must not move.
Stream MemoryStream(Memory& memory, bool input) {
  Stream stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, input ? OPJ_TRUE : OPJ_FALSE));
  if (!stream) throw Error("JPEG 2000: out of memory");
  opj_stream_set_user_data(stream.get(), &memory, nullptr);
  // The library works out from this how many input bytes are left.
  if (input) opj_stream_set_user_data_length(stream.get(), memory.in.size());
  opj_stream_set_read_function(stream.get(), ReadMemory);
  opj_stream_set_write_function(stream.get(), WriteMemory);
  opj_stream_set_skip_function(stream.get(), SkipMemory);
  opj_stream_set_seek_function(stream.get(), SeekMemory);
  return stream;
}

// Call this before setting the codec up, or an error in that step loses its text. `messages` must
// outlive the codec.
void Listen(opj_codec_t* codec, Messages& messages) {
  opj_set_error_handler(codec, KeepError, &messages);
  opj_set_warning_handler(codec, Ignore, nullptr);
  opj_set_info_handler(codec, Ignore, nullptr);
}

// Falls back to naming the step, as in "JPEG 2000: coding failed", when the library gave no
// message.
[[noreturn]] void Fail(const Messages& messages, const char* step) {
  throw Error(std::string("JPEG 2000: ") +
              (messages.error.empty() ? std::string(step) + " failed" : messages.error));
}

}  // namespace

std::vector<std::uint8_t> EncodeJ2k(const J2kPicture& picture, const J2kCoding& coding) {
  const int components = picture.components;
  // The signs are checked before the casts, so the product is taken from positive values. Four
  // components is also the size of `parts` below. A 2 x 3 picture with 3 components needs exactly
  // 18 samples.
  if (picture.width <= 0 || picture.height <= 0 || components < 1 || components > 4 ||
      picture.samples.size() != static_cast<std::size_t>(picture.width) *
                                    static_cast<std::size_t>(picture.height) *
                                    static_cast<std::size_t>(components)) {
    throw Error("JPEG 2000: the picture's samples do not fit its size");
  }
  // `tcp_rates` is a fixed array of 100 entries, which the copy below must not overrun.
  if (coding.rates.empty() || coding.rates.size() > 100) {
    throw Error("JPEG 2000: between 1 and 100 quality layers");
  }

  opj_image_cmptparm_t parts[4];
  std::memset(parts, 0, sizeof parts);
  for (int c = 0; c < components; ++c) {
    parts[c].dx = 1;
    parts[c].dy = 1;
    parts[c].w = static_cast<OPJ_UINT32>(picture.width);
    parts[c].h = static_cast<OPJ_UINT32>(picture.height);
    parts[c].prec = 8;
    parts[c].sgnd = 0;
  }
  const OPJ_COLOR_SPACE space = components >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY;
  Image image(opj_image_create(static_cast<OPJ_UINT32>(components), parts, space));
  if (!image) throw Error("JPEG 2000: out of memory");
  // Creating the image does not set its extent on the reference grid. With dx and dy of 1, that
  // extent equals the size in pixels.
  image->x0 = 0;
  image->y0 = 0;
  image->x1 = static_cast<OPJ_UINT32>(picture.width);
  image->y1 = static_cast<OPJ_UINT32>(picture.height);
  const std::size_t pixels =
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  // OpenJPEG wants one plane per component, so the pixels are pulled apart: with 3 components,
  // plane 1 takes samples 1, 4, 7 and so on.
  for (int c = 0; c < components; ++c) {
    OPJ_INT32* plane = image->comps[c].data;
    const std::uint8_t* from = picture.samples.data() + c;
    for (std::size_t n = 0; n < pixels; ++n, from += components) plane[n] = *from;
  }

  opj_cparameters_t parameters;
  opj_set_default_encoder_parameters(&parameters);
  parameters.cod_format = 0;  // a bare J2K codestream
  parameters.prog_order = OPJ_RLCP;
  parameters.cp_disto_alloc = 1;
  parameters.max_cs_size = 0;
  parameters.irreversible = coding.reversible ? 0 : 1;
  parameters.tcp_numlayers = static_cast<int>(coding.rates.size());
  for (std::size_t n = 0; n < coding.rates.size(); ++n) parameters.tcp_rates[n] = coding.rates[n];
  if (coding.resolutions > 0) parameters.numresolution = coding.resolutions;
  // The transform mixes the first three components, so a request for it is ignored when there are
  // fewer.
  parameters.tcp_mct = coding.colourTransform && components >= 3 ? 1 : 0;
  // OpenJPEG reads the comment and does not keep it past the call below.
  std::string comment = coding.comment;
  // The field is a non-const char pointer, hence the local copy of the text.
  parameters.cp_comment = comment.empty() ? nullptr : comment.data();

  Messages messages;
  Codec codec(opj_create_compress(OPJ_CODEC_J2K));
  if (!codec) throw Error("JPEG 2000: out of memory");
  Listen(codec.get(), messages);
  if (!opj_setup_encoder(codec.get(), &parameters, image.get())) Fail(messages, "setting up");
  Memory memory;
  Stream stream = MemoryStream(memory, false);
  if (!opj_start_compress(codec.get(), image.get(), stream.get())) Fail(messages, "starting");
  if (!opj_encode(codec.get(), stream.get())) Fail(messages, "coding");
  if (!opj_end_compress(codec.get(), stream.get())) Fail(messages, "ending");
  // Closes the stream before the buffer it points to is trimmed and given away. The result then
  // ends at the last write position.
  stream.reset();
  memory.bytes.resize(memory.at);
  return std::move(memory.bytes);
}

J2kPicture DecodeJ2k(std::span<const std::uint8_t> codestream) {
  // An empty `in` would make the Memory count as one being written, so it is refused before a
  // stream is built on it.
  if (codestream.empty()) throw Error("JPEG 2000: no codestream");
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  Messages messages;
  Codec codec(opj_create_decompress(OPJ_CODEC_J2K));
  if (!codec) throw Error("JPEG 2000: out of memory");
  Listen(codec.get(), messages);
  if (!opj_setup_decoder(codec.get(), &parameters)) Fail(messages, "setting up");
  Memory memory;
  memory.in = codestream;
  Stream stream = MemoryStream(memory, true);
  opj_image_t* read = nullptr;
  if (!opj_read_header(stream.get(), codec.get(), &read)) {
    // No handle owns the header's image yet and Fail throws, so it is freed here; destroying null
    // does nothing.
    opj_image_destroy(read);
    Fail(messages, "reading the header");
  }
  Image image(read);
  if (!opj_decode(codec.get(), stream.get(), image.get()) ||
      !opj_end_decompress(codec.get(), stream.get())) {
    Fail(messages, "decoding");
  }

  const OPJ_UINT32 count = image->numcomps;
  // Checked before comps[0] is used, which needs at least one component.
  if (count < 1 || count > 4) throw Error("JPEG 2000: not 1 to 4 components");
  J2kPicture picture;
  picture.width = static_cast<int>(image->comps[0].w);
  picture.height = static_cast<int>(image->comps[0].h);
  picture.components = static_cast<int>(count);
  // Every plane is checked before any copying, because the loops below read the same number of
  // samples from each. Subsampled components are therefore refused, not scaled up.
  for (OPJ_UINT32 c = 0; c < count; ++c) {
    const opj_image_comp_t& part = image->comps[c];
    if (static_cast<int>(part.w) != picture.width || static_cast<int>(part.h) != picture.height ||
        part.prec != 8 || part.sgnd != 0 || part.data == nullptr) {
      throw Error("JPEG 2000: components of other sizes or depths");
    }
  }
  const std::size_t pixels =
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  picture.samples.resize(pixels * count);
  // Weaves the planes back into pixels, the reverse of the split in EncodeJ2k. The clamp keeps an
  // out-of-range value from wrapping in the cast: 260 becomes 255 instead of 4.
  for (OPJ_UINT32 c = 0; c < count; ++c) {
    const OPJ_INT32* plane = image->comps[c].data;
    std::uint8_t* to = picture.samples.data() + c;
    for (std::size_t n = 0; n < pixels; ++n, to += count) {
      *to = static_cast<std::uint8_t>(std::clamp<OPJ_INT32>(plane[n], 0, 255));
    }
  }
  return picture;
}

}  // namespace zorel
