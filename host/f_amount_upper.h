#pragma once
// f_amount_upper: an amount of money in Chinese capital figures, as printed beside "(大写)" on
// an order: rounded to the fen, with the ten-thousand and hundred-million units, inner zeros
// read once (a run of zeros between two figures is one 零, also around 元), "整" when there is
// no fen, "负" before a negative amount.

#include "runtime/core/decimal.h"
#include "runtime/core/value.h"

#include <string>

namespace host {

std::string f_amount_upper(const rt::Decimal& amount);
// "" for a null amount; any other value is taken as a number.
std::string f_amount_upper(const rt::Value& amount);

} // namespace host
