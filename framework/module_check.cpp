// The size and version check of a module file named by a plug-in.
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "framework/plugin.h"
#include "platform/win16/win16.h"
#include "version_resource/version_format.h"

std::uint32_t Plugin::ModuleSize(const char *name) noexcept {
  win16::OFSTRUCT of{};
  const win16::HFILE file = win16::OpenFile(name, &of, win16::OF_READ);
  if (file < 0) {
    return 0;
  }
  const std::int32_t end = win16::_llseek(file, 0, win16::FILE_END);
  win16::_lclose(file);
  // -1 is the seek's failure, not a size.
  return end == -1 ? 0 : static_cast<std::uint32_t>(end);
}

namespace {

// A text value of the module's string table; empty when it is missing.
std::string StringValue(const void *block, const char *key, const char *name) {
  char path[win16::kWsprintfLimit];
  win16::wsprintf(path, "\\StringFileInfo\\%s\\%s", key, name);
  void *value = nullptr;
  std::uint32_t length = 0;
  if (!win16::VerQueryValue(block, path, &value, &length) || value == nullptr) {
    return {};
  }
  const char *text = static_cast<const char *>(value);
  return std::string(text, strnlen(text, length));
}

// Copies `value` into a host buffer of PLUG_VERIFY_BUFFER_SIZE bytes, cut
// to fit; a missing buffer is skipped.
void CopyOut(char *dest, const std::string &value) {
  if (dest == nullptr) {
    return;
  }
  const std::size_t n = value.size() < PLUG_VERIFY_BUFFER_SIZE
                            ? value.size()
                            : PLUG_VERIFY_BUFFER_SIZE - 1;
  std::memcpy(dest, value.data(), n);
  dest[n] = '\0';
}

VersionCheckResult CompareVersions(const VS_FIXEDFILEINFO &expected,
                                   const VS_FIXEDFILEINFO &module) {
  if (expected.dwFileVersionMS < module.dwFileVersionMS) {
    return VERSION_CHECK_NEWER_VERSION;
  }
  const std::uint16_t expected_major =
      static_cast<std::uint16_t>(expected.dwFileVersionMS >> 16);
  const std::uint16_t module_major =
      static_cast<std::uint16_t>(module.dwFileVersionMS >> 16);
  if (expected_major > module_major) {
    // Only a major version that is also greater as a signed number counts
    // as newer: 32768 and above read as negative.
    return static_cast<std::int16_t>(expected_major) >
                   static_cast<std::int16_t>(module_major)
               ? VERSION_CHECK_OLDER_MAJOR
               : VERSION_CHECK_OK;
  }
  return expected.dwFileVersionLS < module.dwFileVersionLS
             ? VERSION_CHECK_NEWER_BUILD
             : VERSION_CHECK_OK;
}

VersionCheckResult CheckVersionResource(const char *name,
                                        VS_FIXEDFILEINFO *info, char *company,
                                        char *intern, char *ver,
                                        char *descript) {
  std::uint32_t handle = 0;
  const std::uint32_t size = win16::GetFileVersionInfoSize(name, &handle);
  if (size == 0) {
    return VERSION_CHECK_NO_RESOURCE;
  }
  const std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow)
                                                   std::uint8_t[size]);
  if (!buffer || !win16::GetFileVersionInfo(name, handle, size, buffer.get())) {
    return VERSION_CHECK_NO_RESOURCE;
  }
  const void *block = buffer.get();

  // Without its fixed record the resource says nothing about the version.
  void *fixed = nullptr;
  std::uint32_t fixed_length = 0;
  VS_FIXEDFILEINFO module{};
  if (!win16::VerQueryValue(block, "\\", &fixed, &fixed_length) ||
      fixed_length < sizeof module) {
    return VERSION_CHECK_NO_RESOURCE;
  }
  std::memcpy(&module, fixed, sizeof module);
  if (module.dwSignature != version_resource::kFixedInfoSignature) {
    return VERSION_CHECK_NO_RESOURCE;
  }

  void *translation = nullptr;
  std::uint32_t translation_length = 0;
  win16::VerQueryValue(block, "\\VarFileInfo\\Translation", &translation,
                       &translation_length);
  if (translation_length == 0) {
    return VERSION_CHECK_OK;
  }
  // Shorter than one language and code page pair: damaged.
  const std::optional<std::string> table =
      version_resource::FirstTranslationKey(
          {static_cast<const std::uint8_t *>(translation), translation_length});
  if (!table) {
    return VERSION_CHECK_NO_RESOURCE;
  }
  const char *key = table->c_str();

  const std::string module_company = StringValue(block, key, "CompanyName");
  VersionCheckResult result = VERSION_CHECK_NO_RESOURCE;
  if (info != nullptr) {
    if (win16::lstrcmpi(module_company.c_str(),
                        company != nullptr ? company : "") != 0) {
      result = VERSION_CHECK_OTHER_COMPANY;
    } else {
      result = CompareVersions(*info, module);
    }
  }

  CopyOut(company, module_company);
  CopyOut(ver, StringValue(block, key, "FileVersion"));
  CopyOut(descript, StringValue(block, key, "FileDescription"));
  CopyOut(intern, StringValue(block, key, "InternalName"));
  return result;
}

} // namespace

std::uint16_t Plugin::CheckModule(const char *name, std::uint32_t curOS,
                                  VS_FIXEDFILEINFO *info, char *company,
                                  char *intern, char *ver,
                                  char *descript) noexcept {
  if (curOS != 1) {
    return VERSION_CHECK_OTHER_SYSTEM;
  }
  try {
    return CheckVersionResource(name, info, company, intern, ver, descript);
  } catch (...) {
    // Out of memory while reading the resource: as if it had none.
    return VERSION_CHECK_NO_RESOURCE;
  }
}
