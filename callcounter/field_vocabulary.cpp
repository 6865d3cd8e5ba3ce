// The field splitter for any plug-in: the call counter's own.
#include "callcounter/field_vocabulary.h"

#include "callcounter/marlek.h"

namespace field_vocabulary {

void SplitField(std::string_view line, std::string &field,
                std::int16_t number) {
  Marlek::cqparse(line, field, number);
}

} // namespace field_vocabulary
