// User field update: stores a text into one field of the caller on the
// slot, by keyword.  Number fields take the text's leading decimal number,
// cut to the field's width.  One row per keyword, scanned in order, text
// fields first; the first exact, case-sensitive match acts, and no match
// stores nothing.
#include <string_view>

#include "callcounter/fields/field_keywords.h"
#include "callcounter/fields/field_vocabulary.h"
#include "callcounter/fields/host_field.h"
#include "callcounter/fields/number_text.h"

namespace fields {
namespace {

constexpr host_field::Row kWritableFields[] = {
    FIELDS_WRITABLE_KEYWORDS(FIELDS_HOST_ROW)};

// Every row calls the kind of setter its kind of field stores, at the
// width the service really has.
constexpr host_field::Needs NeedsOf(FieldKind kind) {
  using host_field::ServiceKind;
  switch (kind) {
  case FieldKind::Text:
    return {ServiceKind::TextSetter};
  case FieldKind::Number:
    return {ServiceKind::NumberSetter, true};
  case FieldKind::NumberOrUnlimited:
  case FieldKind::Date:
  case FieldKind::TimeOfDay:
  case FieldKind::FullName:
  case FieldKind::ClockDate:
  case FieldKind::ClockText:
    break;
  }
  return {ServiceKind::None};
}
static_assert(host_field::RowsAreConsistent(kWritableFields, NeedsOf));

// Every text field stored has a lookup of the same keyword, whose limit
// says what the field holds.
constexpr bool StoresWhatIsRead() {
  for (const FieldKeyword &row : writable::kAll) {
    if (row.limit == 0) {
      return false;
    }
  }
  return true;
}
static_assert(StoresWhatIsRead(), "a writable text field has no lookup");

} // namespace

void SetUserField(const Plugin &plugin, const char *keyword,
                  const char *info) noexcept {
  const host_field::Row *row = host_field::FindRow(kWritableFields, keyword);
  if (row == nullptr) {
    return;
  }
  if (row->kind == FieldKind::Text) {
    (plugin.*(row->service.set_text))(info);
  } else {
    row->service.set_number(plugin, ReadDecimal(info));
  }
}

} // namespace fields
