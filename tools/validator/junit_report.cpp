// JUnit XML through pugixml, which escapes every text the module's answers
// put into the report.
#include "tools/validator/junit_report.h"

#include <cstdio>
#include <map>
#include <pugixml.hpp>

namespace validator {
namespace {

// Findings quote what a module answered, which may be any bytes; XML holds
// neither control characters nor broken UTF-8, so each such byte becomes
// '?'.
std::string XmlText(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    // Lead bytes of two, three and four bytes. Stray continuation bytes, 0xC0, 0xC1 and all from
    // 0xF5 up match none of these and keep length 1.
    if (byte >= 0xC2 && byte <= 0xDF) {
      length = 2;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      length = 3;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      length = 4;
    }
    // ASCII, or a lead byte whose continuation bytes must still be checked; a sequence cut off by
    // the end of the text fails in the loop.
    bool whole = byte < 0x80 || length > 1;
    for (std::size_t k = 1; whole && k < length; ++k) {
      whole = i + k < text.size() &&
              (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    }
    if (whole && length > 1) {
      // No overlong forms, surrogates or code points past U+10FFFF.
      const auto next = static_cast<unsigned char>(text[i + 1]);
      whole = !(byte == 0xE0 && next < 0xA0) &&
              !(byte == 0xED && next >= 0xA0) &&
              !(byte == 0xF0 && next < 0x90) && !(byte == 0xF4 && next >= 0x90);
    }
    // Newline and tab pass; a carriage return does not.
    const bool control =
        length == 1 &&
        ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F);
    if (!whole || control) {
      out += '?';
      // Moves on by one byte only, so that good text after a broken lead survives: 0xC3 followed
      // by 'A' gives "?A".
      ++i;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out;
}

// What the report says under a check: how it ended, then its findings.
std::string Details(const CheckReport &report) {
  std::string text;
  // The ending comes first because the report's message attribute is cut from the first line of
  // this text. The last step is given only together with an ending.
  if (!report.ending.empty()) {
    text = report.ending;
    if (!report.last_step.empty()) {
      text += ", during: " + report.last_step;
    }
    text += '\n';
  }
  for (const std::string &finding : report.findings) {
    text += finding + '\n';
  }
  return text;
}

// The element a check's outcome becomes; null for a pass.
const char *OutcomeElement(Outcome outcome) {
  switch (outcome) {
  case Outcome::kPassed:
    return nullptr;
  case Outcome::kFailed:
    return "failure";
  case Outcome::kSkipped:
    return "skipped";
  case Outcome::kCrashed:
  case Outcome::kTimedOut:
    return "error";
  }
  // Only for a value outside the enumeration; the switch has no default, so a compiler can warn
  // when a new outcome is not handled.
  return "error";
}

// Seconds to the millisecond, as JUnit readers show them.
std::string Seconds(double seconds) {
  char text[32];
  // 1.2346 becomes "1.235"; snprintf would cut an overlong number short, not write past the
  // buffer.
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

} // namespace

bool WriteJUnitReport(const std::string &path, const std::string &module_path,
                      std::uint64_t seed,
                      const std::vector<CheckResult> &results) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";

  // Keyed by element name, so crashes and timeouts add up under "error". A name that never came up
  // reads as 0 below: two failures and one timeout give 2, 1 and 0.
  std::map<std::string, int> counts;
  double seconds = 0;
  for (const CheckResult &result : results) {
    if (const char *element = OutcomeElement(result.report.outcome)) {
      ++counts[element];
    }
    seconds += result.time.count();
  }

  pugi::xml_node suites = document.append_child("testsuites");
  pugi::xml_node suite = suites.append_child("testsuite");
  // pugixml copies the string it is given, so the temporary may end with the statement.
  suite.append_attribute("name") = XmlText("validate " + module_path).c_str();
  suite.append_attribute("tests") = static_cast<unsigned>(results.size());
  suite.append_attribute("failures") = counts["failure"];
  suite.append_attribute("errors") = counts["error"];
  suite.append_attribute("skipped") = counts["skipped"];
  suite.append_attribute("time") = Seconds(seconds).c_str();
  pugi::xml_node property =
      suite.append_child("properties").append_child("property");
  property.append_attribute("name") = "seed";
  property.append_attribute("value") = std::to_string(seed).c_str();

  for (const CheckResult &result : results) {
    pugi::xml_node test = suite.append_child("testcase");
    test.append_attribute("classname") = "ventrik-host.validate";
    // `check` is null in a default CheckResult and must have been set by the caller.
    test.append_attribute("name") = result.check->name;
    test.append_attribute("time") = Seconds(result.time.count()).c_str();
    const CheckReport &report = result.report;
    if (const char *element = OutcomeElement(report.outcome)) {
      pugi::xml_node outcome = test.append_child(element);
      const std::string details = Details(report);
      // Without a newline find gives npos, and substr then takes the whole text.
      const std::string first_line = details.substr(0, details.find('\n'));
      // Reads "failed: " and the first finding, or "crashed: " and the ending with its step; the
      // outcome's name alone when there are no details.
      outcome.append_attribute("message") =
          (std::string(OutcomeName(report.outcome)) +
           (first_line.empty() ? "" : ": " + XmlText(first_line)))
              .c_str();
      outcome.text() = XmlText(details).c_str();
    }
    // Notes do not depend on the outcome: a passed check shows them too.
    if (!report.notes.empty()) {
      std::string notes;
      for (const std::string &note : report.notes) {
        notes += note + '\n';
      }
      test.append_child("system-out").text() = XmlText(notes).c_str();
    }
  }
  return document.save_file(path.c_str(), "  ");
}

} // namespace validator
