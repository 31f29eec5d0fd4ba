#pragma once
// The words of the generated shop: people's names, plates, telephone numbers, addresses, car
// types, parts and tools, fee and complaint texts. Every text is UTF-8 with a GBK form.

#include "tools/gen_shopdata/rng.h"

#include <cstdint>
#include <string>
#include <vector>

namespace shopdata {

struct PersonName {
    std::string text;     // surname and given name
    std::string initials; // pinyin initials, e.g. "ZSF"
};

PersonName person_name(Rng& rng);
// A plate: province abbreviation, letter, five digits and letters ("浙A12345", "沪B2C345"); most
// plates of the shop's own city.
std::string plate(Rng& rng);
// Eleven digits beginning 13x, 15x or 18x.
std::string mobile(Rng& rng);
std::string landline(Rng& rng);
std::string address(Rng& rng);
std::string district(Rng& rng);
std::string engine_number(Rng& rng);
std::string chassis_number(Rng& rng);

const std::vector<std::string>& car_types();
const std::vector<std::string>& insurers();
const std::vector<std::string>& insurance_kinds();
const std::vector<std::string>& customer_sources();
const std::vector<std::string>& customer_grades();

struct Article {
    std::string name;     // name with size and model
    std::string initials; // pinyin initials of the name
    std::string unit;
    std::int64_t price;   // purchase price in cents
    bool universal;       // fits every car type
    bool tool;
};
const std::vector<Article>& articles();

struct LabourItem {
    std::string kind; // 项目种类
    std::string name;
    std::int64_t low, high; // price range in cents
};
// The labour items offered for a repair category.
const std::vector<LabourItem>& labour_items(const std::string& category);

const std::vector<std::string>& sundry_fees();
const std::vector<std::string>& complaint_texts();
const std::vector<std::string>& solution_texts();
const std::vector<std::string>& call_notes();
const std::vector<std::string>& suppliers();
const std::vector<std::string>& warehouses();
const std::vector<std::string>& units();
const std::vector<std::string>& appointment_notes();

struct Entry {
    std::string text;
    bool income;
};
const std::vector<Entry>& non_operating_entries();

} // namespace shopdata
