// The dialog font read from its file with FreeType, found with
// fontconfig among the system's fonts and Wine's.
//
// A font file is outside bytes: it is read whole into memory only when it
// is a regular file of a bounded size, and FreeType reads it from there;
// the widths it answers are kept for a bounded number of characters.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "tools/dialog/dialog_font.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps tables of its own for the life of the process, which
// only FcFini frees; a library must not call that for a program that may
// use fontconfig itself.  They are no leak of ours.
extern "C" __attribute__((visibility("default"))) const char *
__lsan_default_suppressions() {
  // Each line names a kind of report and a pattern; LeakSanitizer drops a leak when the pattern
  // occurs in its stack trace.
  return "leak:libfontconfig.so\n";
}
// Nor is their count worth a word on the program's output.
extern "C" __attribute__((visibility("default"))) const char *
__lsan_default_options() {
  return "print_suppressions=0";
}
#endif

namespace dialog {
namespace {

// ReadFontFile and FontFileMeasure both check against this, 32 << 20 = 33,554,432 bytes; their
// messages shift it back by 20 to print 32 MiB.
constexpr std::size_t kMaxFontBytes = 32u << 20;
// Past this number Advance still measures a new character but no longer stores it, so long or
// varied text cannot grow the map.
constexpr std::size_t kMaxCachedWidths = 4096;
// Counts only the regular .ttf files found in Wine's folder; other entries are passed over without
// using it up.
constexpr std::size_t kMaxFontFiles = 1000;
#ifndef VENTRIK_WINE_FONT_DIR
// A build may set its own folder; the same value is searched and named in the message when no font
// is found.
#define VENTRIK_WINE_FONT_DIR "/usr/share/wine/fonts"
#endif

// FreeType's 26.6 numbers hold 64 units to the pixel. Adding 32, half a pixel, before the shift
// rounds to the nearest: 416 (6.5 pixels) gives 448 >> 6 = 7, while 415 gives 6.
std::int32_t Rounded26Dot6(FT_Pos v) {
  return static_cast<std::int32_t>((v + 32) >> 6);
}

// One face at one pixel size. Open must succeed before a width is asked for, since Advance loads
// glyphs through face_; FontFileMeasure hands an object out only after that. Width is const but
// writes to the cache and to the face's glyph slot, so one object serves one thread at a time.
class FreeTypeMeasure final : public TextMeasure {
public:
  // The face is released before the library that made it. Either pointer may be null after a
  // failed Open, hence the tests. The body runs before bytes_ is destroyed, so the memory the face
  // reads from is still there.
  ~FreeTypeMeasure() override {
    if (face_ != nullptr) {
      FT_Done_Face(face_);
    }
    if (library_ != nullptr) {
      FT_Done_FreeType(library_);
    }
  }

  // Meant for a fresh object, once. A failure part of the way leaves what was already created to
  // the destructor.
  result::Result<void> Open(std::string bytes, std::int32_t em) {
    // FreeType does not copy a memory font: the buffer must stay in place as long as the face, so
    // the object keeps it as a member.
    bytes_ = std::move(bytes);
    if (FT_Init_FreeType(&library_) != 0) {
      // Set back to null so that the destructor does not release a library that never started;
      // face_ is treated the same way below.
      library_ = nullptr;
      return result::Unexpected<std::string>("FreeType did not start");
    }
    if (FT_New_Memory_Face(
            library_, reinterpret_cast<const FT_Byte *>(bytes_.data()),
            static_cast<FT_Long>(bytes_.size()), 0, &face_) != 0) {
      face_ = nullptr;
      return result::Unexpected<std::string>("not a font FreeType reads");
    }
    if (FT_IS_SCALABLE(face_)) {
      // A width of 0 means the same as the height, so the em is square.
      if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(em)) != 0) {
        return result::Unexpected<std::string>("the font has no size " +
                                               std::to_string(em));
      }
      // The system draws small sizes from the hinted outlines.
      load_flags_ = FT_LOAD_NO_BITMAP;
      const auto *os2 =
          static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
      // A 16.16 factor from font units to 26.6 pixels. With 2048 units to the em and an em of 11
      // it is 22528; an ascent of 1900 units becomes 653, which rounds to 10 pixels.
      const FT_Fixed scale = face_->size->metrics.y_scale;
      // FreeType marks a missing OS/2 table with version 0xFFFF; the face's own scaled metrics
      // serve then.
      if (os2 != nullptr && os2->version != 0xFFFF) {
        ascent_ = Rounded26Dot6(FT_MulFix(os2->usWinAscent, scale));
        // Ascent and descent are rounded apart and then added, so the line is a whole number of
        // rows above and below the baseline: 9.4 and 2.4 pixels give 9 + 2 = 11, not 12.
        line_height_ =
            ascent_ + Rounded26Dot6(FT_MulFix(os2->usWinDescent, scale));
        average_ = Rounded26Dot6(
            FT_MulFix(os2->xAvgCharWidth, face_->size->metrics.x_scale));
      } else {
        ascent_ = Rounded26Dot6(face_->size->metrics.ascender);
        // The descender is negative, below the baseline, so subtracting it adds its depth. The
        // average width stays 0 in this branch and is measured further down.
        line_height_ = Rounded26Dot6(face_->size->metrics.ascender -
                                     face_->size->metrics.descender);
      }
    } else {
      if (face_->num_fixed_sizes <= 0) {
        return result::Unexpected<std::string>("the font has no sizes");
      }
      // A font of bitmaps only cannot be scaled, so the size nearest to the em is taken. On a tie
      // the earlier one stays: for an em of 11, sizes 10 and 12 in that order keep 10.
      int best = 0;
      for (int i = 1; i < face_->num_fixed_sizes; ++i) {
        const auto distance = [&](int n) {
          // The size in the table is a 26.6 number too, rounded here to whole pixels before it is
          // compared with the em.
          const FT_Pos ppem = (face_->available_sizes[n].y_ppem + 32) >> 6;
          return ppem > em ? ppem - em : em - ppem;
        };
        if (distance(i) < distance(best)) {
          best = i;
        }
      }
      if (FT_Select_Size(face_, best) != 0) {
        return result::Unexpected<std::string>("the font's sizes are unusable");
      }
      line_height_ = face_->available_sizes[best].height;
      ascent_ = std::clamp(Rounded26Dot6(face_->size->metrics.ascender), 0,
                           line_height_);
    }
    // This stands before the call of Width below because Advance uses the line height as a bound.
    // FontFileMeasure holds the em to 1000, so the product cannot overflow; for an em of 13,
    // heights from 1 to 130 pass.
    if (line_height_ <= 0 || line_height_ > 10 * em) {
      return result::Unexpected<std::string>("the font's line height is " +
                                             std::to_string(line_height_));
    }
    // Reached by bitmap fonts, by fonts without an OS/2 table and by those whose average rounds to
    // nothing. The result is at least 1 even when the x has no width.
    if (average_ <= 0) {
      average_ = std::max(1, Width(U"x"));
    }
    family_ = face_->family_name != nullptr ? face_->family_name : "";
    return {};
  }

  // The sum of the single advances, without kerning. It is added up in 64 bits and capped at 1 <<
  // 30, so the cast back to 32 bits cannot overflow however long the line is.
  std::int32_t Width(std::u32string_view line) const override {
    std::int64_t width = 0;
    for (const char32_t c : line) {
      width += Advance(c);
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(width, 1 << 30));
  }
  std::int32_t LineHeight() const override { return line_height_; }
  std::int32_t Ascent() const override { return ascent_; }
  std::int32_t AverageWidth() const override { return average_; }
  std::string Family() const override { return family_; }

private:
  // A character the font lacks gets glyph 0 and so the width of the font's missing-glyph shape. A
  // glyph that fails to load counts as 0 wide, and that answer is cached like the others.
  std::int32_t Advance(char32_t c) const {
    if (const auto it = widths_.find(c); it != widths_.end()) {
      return it->second;
    }
    std::int32_t width = 0;
    const FT_UInt glyph = FT_Get_Char_Index(face_, c);
    if (FT_Load_Glyph(face_, glyph, load_flags_) == 0) {
      // The advance comes from the font: a negative one becomes 0, and one beyond 100 line heights
      // is cut there, so a single glyph cannot upset the sum.
      width = std::clamp(Rounded26Dot6(face_->glyph->advance.x), 0,
                         100 * line_height_);
    }
    if (widths_.size() < kMaxCachedWidths) {
      widths_.emplace(c, width);
    }
    return width;
  }

  std::string bytes_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  FT_Int32 load_flags_ = FT_LOAD_DEFAULT;
  std::int32_t line_height_ = 0, ascent_ = 0, average_ = 0;
  std::string family_;
  mutable std::unordered_map<char32_t, std::int32_t> widths_;
};

// Every return after the open closes the descriptor first. Failures come back as a sentence with
// the path in it, ready for DialogFontProblem.
result::Result<std::string> ReadFontFile(const std::string &path) {
  const auto failed = [&](const std::string &why) {
    return result::Unexpected<std::string>("cannot read the font file " + path +
                                           ": " + why);
  };
  // O_NONBLOCK keeps the open from waiting on a named pipe that has no writer; the file type test
  // then turns it away. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return failed(std::strerror(errno));
  }
  std::string bytes;
  struct stat st {};
  // Asked of the open descriptor and not of the path, so the file examined is the file read even
  // if the path changes in between.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return failed("not a regular file");
  }
  // Tested before the buffer is sized, so an oversized file costs no memory.
  if (static_cast<std::uint64_t>(st.st_size) > kMaxFontBytes) {
    ::close(fd);
    return failed("larger than " + std::to_string(kMaxFontBytes >> 20) +
                  " MiB");
  }
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  // A read may deliver less than was asked for, so it is repeated from where the last one stopped.
  // An interrupted call is tried again.
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // A file that shrank after fstat ends the loop early; this drops the zero bytes resize had put
  // in the unread tail.
  bytes.resize(got);
  return bytes;
}

// The regular face of the dialog font's family in TrueType among `fonts`.
std::string FaceFile(const FcFontSet *fonts) {
  // Stays empty when nothing matches, which FindDialogFont takes as the sign to look elsewhere.
  std::string file;
  int best = 0;
  // The regular face: the weight nearest to it, never a bold one.
  const auto distance = [](int w) {
    // Regular is 80, medium 100 and bold 200 in fontconfig, giving distances of 0, 20 and 1200. A
    // weight above medium thus ranks behind all lighter ones, yet is still taken when no other
    // face matches.
    return w > FC_WEIGHT_MEDIUM ? 1000 + w : std::abs(w - FC_WEIGHT_REGULAR);
  };
  for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
    FcPattern *font = fonts->fonts[i];
    FcChar8 *family = nullptr, *format = nullptr, *name = nullptr;
    // A pattern without a weight leaves this value as it is and so counts as regular.
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    // The strings belong to the pattern and are not freed here. The lookups come before the
    // comparisons, so strcmp sees only pointers that were filled in. Only the first family name is
    // compared.
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch ||
        FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
        FcPatternGetString(font, FC_FILE, 0, &name) != FcResultMatch ||
        std::strcmp(reinterpret_cast<const char *>(family), kDialogFontFace) !=
            0 ||
        std::strcmp(reinterpret_cast<const char *>(format), "TrueType") != 0) {
      continue;
    }
    // The empty test comes first because best means nothing until a face was taken. At equal
    // distance the earlier face stays.
    if (file.empty() || distance(weight) < distance(best)) {
      file = reinterpret_cast<const char *>(name);
      best = weight;
    }
  }
  return file;
}

// The file of the dialog font: Wine's own first (the one Wine's dialogs
// draw with), read without writing a cache, then the system's.
result::Result<std::string> FindDialogFont() {
  std::string file;
  if (FcFontSet *wine = FcFontSetCreate(); wine != nullptr) {
    // The folder's TrueType files, a bounded number of them.
    std::error_code error;
    std::size_t seen = 0;
    // With an error code the iterator does not throw: when the folder is missing the loop is
    // skipped, the set stays empty and the system's fonts are searched next.
    for (std::filesystem::directory_iterator it(VENTRIK_WINE_FONT_DIR, error),
         end;
         !error && it != end && seen < kMaxFontFiles; it.increment(error)) {
      const std::string name = it->path().string();
      if (it->path().extension() == ".ttf" && it->is_regular_file(error)) {
        ++seen;
        int count = 0;
        // The index -1 asks for all faces in the file; their patterns are added to the set, which
        // FaceFile then searches.
        FcFreeTypeQueryAll(reinterpret_cast<const FcChar8 *>(name.c_str()), -1,
                           nullptr, &count, wine);
      }
    }
    // The answer is a copy of the path, so the set that held it can be destroyed right after.
    file = FaceFile(wine);
    FcFontSetDestroy(wine);
  }
  if (file.empty()) {
    // A configuration of its own, loaded and destroyed here, so the one the program may be using
    // is left alone.
    if (FcConfig *config = FcInitLoadConfigAndFonts(); config != nullptr) {
      FcPattern *pattern = FcPatternCreate();
      FcPatternAddString(pattern, FC_FAMILY,
                         reinterpret_cast<const FcChar8 *>(kDialogFontFace));
      // The listed patterns carry only these properties, and FaceFile needs all four: without the
      // family, format or file it would skip each font, and without the weight it would take each
      // for regular.
      FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, FC_FONTFORMAT,
                                              FC_WEIGHT, nullptr);
      FcFontSet *fonts = FcFontList(config, pattern, objects);
      file = FaceFile(fonts);
      if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
      }
      FcObjectSetDestroy(objects);
      FcPatternDestroy(pattern);
      FcConfigDestroy(config);
    }
  }
  if (file.empty()) {
    return result::Unexpected<std::string>(
        std::string("the dialog font ") + kDialogFontFace +
        " is not installed (Debian's fonts-wine carries it, in " +
        VENTRIK_WINE_FONT_DIR + ")");
  }
  return file;
}

// Filled one way or the other: the measure on success, the problem as text on failure.
struct Loaded {
  std::unique_ptr<TextMeasure> measure;
  std::string problem;
};

// The first call searches, reads and opens the font; later calls return the same object. A failure
// is kept as well, so a font installed while the program runs is not noticed until its next start.
const Loaded &DialogFont() {
  static const Loaded loaded = [] {
    Loaded out;
    const auto file = FindDialogFont();
    if (!file) {
      out.problem = file.error();
      return out;
    }
    auto bytes = ReadFontFile(*file);
    if (!bytes) {
      out.problem = bytes.error();
      return out;
    }
    auto measure = FontFileMeasure(std::move(*bytes), kDialogFontPixels);
    if (!measure) {
      out.problem = "the dialog font's file " + *file + ": " + measure.error();
      return out;
    }
    out.measure = std::move(*measure);
    return out;
  }();
  return loaded;
}

} // namespace

// The bytes may come from a caller that did not use ReadFontFile, so the size is checked here
// again. The em's range of 1 to 1000 is what keeps the products in Open and Advance small.
result::Result<std::unique_ptr<TextMeasure>>
FontFileMeasure(std::string bytes, std::int32_t em_pixels) {
  if (bytes.size() > kMaxFontBytes) {
    return result::Unexpected<std::string>("the font is larger than " +
                                           std::to_string(kMaxFontBytes >> 20) +
                                           " MiB");
  }
  if (em_pixels <= 0 || em_pixels > 1000) {
    return result::Unexpected<std::string>(
        "no em of " + std::to_string(em_pixels) + " pixels");
  }
  auto measure = std::make_unique<FreeTypeMeasure>();
  if (auto opened = measure->Open(std::move(bytes), em_pixels); !opened) {
    return result::Unexpected<std::string>(opened.error());
  }
  return std::unique_ptr<TextMeasure>(std::move(measure));
}

// Always gives something to measure with, estimated widths if need be; the caller learns from
// DialogFontProblem whether the real font is in use. The loaded measure lives as long as the
// program.
const TextMeasure &DialogFontMeasure() {
  const Loaded &loaded = DialogFont();
  return loaded.measure ? *loaded.measure : EstimatedMeasure();
}

// Empty when the font was loaded. Asking for it loads the font if nothing has done so yet.
std::string DialogFontProblem() { return DialogFont().problem; }

} // namespace dialog
