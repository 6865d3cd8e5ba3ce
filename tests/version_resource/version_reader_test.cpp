// The version-resource reader over bytes: the tree in both encodings, its
// queries, and damage to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/module_file_builder.h"
#include "version_resource/module_version_block.h"
#include "version_resource/version_format.h"
#include "version_resource/version_info_buffer.h"
#include "version_resource/version_tree.h"
#include "version_resource/version_tree_writer.h"

namespace {

using test_modules::Bytes;
using version_resource::Block;
using version_resource::BytesBlock;
using version_resource::ParentBlock;
using version_resource::TextBlock;

// The resource as VerQueryValue sees it: the buffer GetFileVersionInfo
// would fill.
class Resource {
public:
  explicit Resource(const Bytes &resource) {
    const auto size = version_resource::version_buffer::SizeFor(resource);
    if (size == 0) {
      return;
    }
    buffer_.resize(size);
    ok_ = version_resource::version_buffer::Fill(resource, buffer_);
  }
  bool ok() const { return ok_; }

  // The value at `path`: text for texts, raw bytes otherwise; "<none>" when
  // the query fails.
  std::string Text(const std::string &path) const {
    const void *value = nullptr;
    std::uint32_t length = 0;
    if (!version_resource::version_buffer::Query(buffer_.data(), path, &value,
                                                 &length)) {
      EXPECT_EQ(value, nullptr);
      EXPECT_EQ(length, 0u);
      return "<none>";
    }
    return static_cast<const char *>(value);
  }
  Bytes Value(const std::string &path, std::uint32_t *length = nullptr) const {
    const void *value = nullptr;
    std::uint32_t n = 0;
    if (!version_resource::version_buffer::Query(buffer_.data(), path, &value,
                                                 &n)) {
      return {};
    }
    if (length != nullptr) {
      *length = n;
    }
    const auto *p = static_cast<const std::uint8_t *>(value);
    return Bytes(p, p + n);
  }

private:
  std::vector<std::uint8_t> buffer_;
  bool ok_ = false;
};

Block StandardTree() {
  return version_resource::MakeTree(test_modules::StandardInfo(1, 2, 3, 4));
}

const char kCompany[] = "\\StringFileInfo\\040904e4\\CompanyName";

class EncodingTest : public ::testing::TestWithParam<bool> {
protected:
  Bytes Write(const Block &root) const {
    return GetParam() ? version_resource::WriteWide(root)
                      : version_resource::WriteNarrow(root);
  }
};

TEST_P(EncodingTest, QueriesOfTheStandardTree) {
  const Resource r(Write(StandardTree()));
  ASSERT_TRUE(r.ok());

  std::uint32_t length = 0;
  const Bytes fixed = r.Value("\\", &length);
  ASSERT_EQ(length, 52u);
  EXPECT_EQ(fixed, version_resource::FixedFileInfo(
                       test_modules::StandardInfo(1, 2, 3, 4)));
  EXPECT_EQ(r.Value(""), fixed);

  EXPECT_EQ(r.Value("\\VarFileInfo\\Translation"),
            (Bytes{0x09, 0x04, 0xE4, 0x04}));
  EXPECT_EQ(r.Text(kCompany), "Ventrik");
  r.Value(kCompany, &length);
  EXPECT_EQ(length, 8u); // characters, with the NUL
  EXPECT_EQ(r.Text("\\StringFileInfo\\040904e4\\FileVersion"), "1.2.3.4");
  // Keys compare without regard to case; empty steps are skipped.
  EXPECT_EQ(r.Text("\\stringfileinfo\\\\040904E4\\COMPANYNAME"), "Ventrik");
  EXPECT_EQ(r.Text("\\StringFileInfo\\040904e4\\Comments"), "<none>");
  EXPECT_EQ(r.Text("\\StringFileInfo\\040704e4\\CompanyName"), "<none>");
  EXPECT_EQ(r.Text("\\StringFileInfo\\040904e4\\CompanyName\\More"), "<none>");
}

TEST_P(EncodingTest, AValueLengthThatLiesIsReadWithinItsBlock) {
  // A String with a value length far past its block: the text is read up
  // to its NUL inside the block, and the rest of the tree stands.
  Block root = StandardTree();
  root.children[0].children[0].children[0].value_length = 0xFFFF;
  const Resource r(Write(root));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.Text(kCompany), "Ventrik");
  EXPECT_EQ(r.Text("\\StringFileInfo\\040904e4\\FileVersion"), "1.2.3.4");
  EXPECT_EQ(r.Value("\\VarFileInfo\\Translation").size(), 4u);
}

// A block length that lies leaves bytes that are no block: the tree is
// damaged and there is no resource, whichever block lies.  Otherwise a
// lie in StringFileInfo would hide VarFileInfo, and the module would pass
// as one without a translation.
TEST_P(EncodingTest, ABlockLengthThatLiesDamagesTheTree) {
  struct Case {
    const char *what;
    std::vector<int> block; // child indexes from the root
  } const cases[] = {
      {"StringFileInfo", {0}},
      {"the string table", {0, 0}},
      {"a String", {0, 0, 2}},
      {"VarFileInfo", {1}},
  };
  for (const auto &c : cases) {
    for (const std::uint16_t length :
         {std::uint16_t{0}, std::uint16_t{3}, std::uint16_t{0x7FFF}}) {
      Block root = StandardTree();
      Block *block = &root;
      for (const int i : c.block) {
        block = &block->children[static_cast<std::size_t>(i)];
      }
      block->length = length;
      EXPECT_EQ(version_resource::version_buffer::SizeFor(Write(root)), 0u)
          << c.what << " of length " << length;
    }
  }
  // Zero bytes after the last block are padding, not damage.
  Bytes padded = Write(StandardTree());
  const std::size_t length = padded.size() + 8;
  padded.resize(length, 0);
  padded[0] = static_cast<std::uint8_t>(length);
  padded[1] = static_cast<std::uint8_t>(length >> 8);
  const Resource r(padded);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.Text(kCompany), "Ventrik");
}

TEST_P(EncodingTest, ARootThatDoesNotHoldTogetherIsNoResource) {
  const Bytes good = Write(StandardTree());
  for (const std::uint16_t length :
       {std::uint16_t{0}, std::uint16_t{2}, std::uint16_t{4},
        static_cast<std::uint16_t>(good.size() + 1)}) {
    Bytes bad = good;
    bad[0] = static_cast<std::uint8_t>(length);
    bad[1] = static_cast<std::uint8_t>(length >> 8);
    EXPECT_EQ(version_resource::version_buffer::SizeFor(bad), 0u) << length;
  }
  // Every cut short of the whole tree.
  for (std::size_t n = 0; n < good.size(); ++n) {
    EXPECT_EQ(version_resource::version_buffer::SizeFor(
                  Bytes(good.begin(), good.begin() + n)),
              0u)
        << n;
  }
}

TEST_P(EncodingTest, OddTranslationLengthIsReportedAsItStands) {
  Block root = StandardTree();
  root.children[1].children[0].bytes_value = {0x09, 0x04, 0xE4};
  const Resource r(Write(root));
  std::uint32_t length = 0;
  EXPECT_EQ(r.Value("\\VarFileInfo\\Translation", &length).size(), 3u);
  EXPECT_EQ(length, 3u);
}

INSTANTIATE_TEST_SUITE_P(Encodings, EncodingTest, ::testing::Bool(),
                         [](const auto &info) {
                           return info.param ? "Wide" : "Narrow";
                         });

// The table the version check reads is named by the first pair alone,
// language before code page, each little-endian in the value.
TEST(VersionFormatTest, FirstTranslationKey) {
  using Value = std::vector<std::uint8_t>;
  const std::pair<Value, std::optional<std::string>> cases[] = {
      {{0x09, 0x04, 0xe4, 0x04}, "040904e4"},
      {{0x09, 0x04, 0xb0, 0x04, 0x07, 0x04, 0xe4, 0x04}, "040904b0"},
      {{0xff, 0xab, 0x01, 0x00}, "abff0001"},
      {{0x09, 0x04, 0xe4}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto &[value, key] : cases) {
    EXPECT_EQ(version_resource::FirstTranslationKey(value), key);
  }
}

TEST(VersionTreeTest, WideCharactersBeyondEightBitsBecomeQuestionMarks) {
  Bytes bytes = version_resource::WriteWide(BytesBlock(
      "VS_VERSION_INFO", {},
      {ParentBlock(
          "StringFileInfo",
          {ParentBlock("040904e4", {TextBlock("CompanyName", "A\xE9Z")})})}));
  // Make the Z a character beyond 8 bits.
  const std::uint8_t z[] = {'Z', 0, 0, 0};
  auto at = std::search(bytes.begin(), bytes.end(), z, z + 4);
  ASSERT_NE(at, bytes.end());
  at[1] = 0x20;
  const Resource r(bytes);
  EXPECT_EQ(r.Text(kCompany), "A\xE9?");
}

TEST(VersionTreeTest, DeepNestingIsWalkedWithoutRecursion) {
  constexpr int kDepth = 4000;
  Block tree = TextBlock("Leaf", "deep");
  std::string path = "\\Leaf";
  for (int i = 0; i < kDepth; ++i) {
    tree = ParentBlock("n", {std::move(tree)});
    path = "\\n" + path;
  }
  const Resource r(version_resource::WriteWide(tree));
  ASSERT_TRUE(r.ok());
  // The root is the outermost block: its own key is not part of a path.
  EXPECT_EQ(r.Text(path.substr(2)), "deep");
}

TEST(VersionTreeTest, Utf8TextKeepsEveryCharacter) {
  Bytes bytes = version_resource::WriteWide(BytesBlock(
      "VS_VERSION_INFO", {},
      {ParentBlock(
          "StringFileInfo",
          {ParentBlock("040904e4", {TextBlock("CompanyName", "A\xE9ZYX")})})}));
  // Z becomes U+205A, Y and X a surrogate pair for U+1F600.
  const std::uint8_t z[] = {'Z', 0, 'Y', 0, 'X', 0};
  auto at = std::search(bytes.begin(), bytes.end(), z, z + 6);
  ASSERT_NE(at, bytes.end());
  at[1] = 0x20;
  at[2] = 0x3D, at[3] = 0xD8, at[4] = 0x00, at[5] = 0xDE;
  const version_resource::version_tree::Tree tree(bytes);
  const auto company = tree.Find(kCompany);
  ASSERT_TRUE(company);
  EXPECT_EQ(tree.Utf8Text(*company), "A\xC3\xA9\xE2\x81\x9A\xF0\x9F\x98\x80");
  EXPECT_EQ(tree.Text(*company), "A\xE9???");
}

// A module with its resource in several languages or under several names:
// the reader takes the one the platform's GetFileVersionInfo takes, the
// resource named 1 and, of its languages, neutral, then the user's (US
// English), then English, then the first.
struct Choice {
  const char *what;
  std::vector<std::pair<std::uint32_t, std::uint32_t>>
      resources; // name, language
  std::size_t taken;
};

const Choice kChoices[] = {
    {"neutral first", {{1, 0x0401}, {1, 0x0409}, {1, 0x0000}}, 2},
    {"then US English", {{1, 0x0401}, {1, 0x0409}, {1, 0x0407}}, 1},
    {"then English without a sublanguage", {{1, 0x0401}, {1, 0x0009}}, 1},
    {"else the first", {{1, 0x0401}, {1, 0x0407}}, 0},
    {"the resource named 1", {{2, 0x0000}, {1, 0x0401}}, 1},
    {"else the first name", {{5, 0x0000}, {7, 0x0409}}, 0},
};

TEST(LanguageChoiceTest, TakesTheResourceThePlatformTakes) {
  for (const Choice &c : kChoices) {
    SCOPED_TRACE(c.what);
    std::vector<test_modules::PeResource> resources;
    for (const auto &[name, language] : c.resources) {
      // Each one told apart by its company name.
      resources.push_back(
          {name, language,
           test_modules::StandardResource(test_modules::StandardInfo(
               1, 0, 0, 0, "Company " + std::to_string(resources.size())))});
    }
    const auto file = test_modules::WrapInPeResources(resources).bytes;
    const auto found = version_resource::module_file::FindVersionResource(file);
    ASSERT_TRUE(found);
    const auto &expected = resources[c.taken].resource;
    EXPECT_TRUE(std::equal(found->begin(), found->end(), expected.begin(),
                           expected.end()));
    const auto all = version_resource::module_file::ListVersionResources(file);
    ASSERT_EQ(all.size(), resources.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
      EXPECT_EQ(all[i].name, resources[i].name);
      EXPECT_EQ(all[i].language, resources[i].language);
    }
  }
}

} // namespace
