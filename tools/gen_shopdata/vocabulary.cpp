// The vocabulary of the generated shop, a workshop in Hangzhou: word lists with the pinyin
// initials the archive's search codes need, and the makers of names, plates and numbers.

#include "tools/gen_shopdata/vocabulary.h"

#include <cstdio>

namespace shopdata {
namespace {

// A word and the first pinyin letter of each of its characters. Names are built by joining both
// parts in step, so the letters must follow the characters one for one.
struct Word {
    const char* text;
    const char* initials;
};

// Entries are picked by index, so adding, removing or moving one changes the rows a given seed
// produces. The letters follow the reading as a surname: 曾 stands with Z.
const Word k_surnames[] = {
    {"王", "W"}, {"李", "L"}, {"张", "Z"}, {"刘", "L"}, {"陈", "C"}, {"杨", "Y"}, {"黄", "H"}, {"赵", "Z"},
    {"吴", "W"}, {"周", "Z"}, {"徐", "X"}, {"孙", "S"}, {"马", "M"}, {"朱", "Z"}, {"胡", "H"}, {"郭", "G"},
    {"何", "H"}, {"高", "G"}, {"林", "L"}, {"罗", "L"}, {"郑", "Z"}, {"梁", "L"}, {"谢", "X"}, {"宋", "S"},
    {"唐", "T"}, {"许", "X"}, {"韩", "H"}, {"冯", "F"}, {"邓", "D"}, {"曹", "C"}, {"彭", "P"}, {"曾", "Z"},
    {"肖", "X"}, {"田", "T"}, {"董", "D"}, {"袁", "Y"}, {"潘", "P"}, {"于", "Y"}, {"蒋", "J"}, {"蔡", "C"},
    {"余", "Y"}, {"杜", "D"}, {"叶", "Y"}, {"程", "C"}, {"苏", "S"}, {"魏", "W"}, {"吕", "L"}, {"丁", "D"},
    {"任", "R"}, {"沈", "S"}, {"姚", "Y"}, {"卢", "L"}, {"姜", "J"}, {"崔", "C"}, {"钟", "Z"}, {"谭", "T"},
    {"陆", "L"}, {"汪", "W"}, {"范", "F"}, {"金", "J"}, {"石", "S"}, {"廖", "L"}, {"贾", "J"}, {"夏", "X"},
    {"韦", "W"}, {"方", "F"}, {"白", "B"}, {"邹", "Z"}, {"孟", "M"}, {"熊", "X"}, {"秦", "Q"}, {"邱", "Q"},
    {"江", "J"}, {"尹", "Y"}, {"薛", "X"}, {"段", "D"}, {"雷", "L"}, {"侯", "H"}, {"龙", "L"}, {"史", "S"},
    {"陶", "T"}, {"黎", "L"}, {"贺", "H"}, {"顾", "G"}, {"毛", "M"}, {"郝", "H"}, {"龚", "G"}, {"邵", "S"},
    {"万", "W"}, {"钱", "Q"}, {"严", "Y"}, {"武", "W"}, {"戴", "D"}, {"莫", "M"}, {"孔", "K"}, {"汤", "T"},
};

// Two characters, so two letters each.
const Word k_compound_surnames[] = {{"欧阳", "OY"}, {"司马", "SM"}, {"诸葛", "ZG"}, {"上官", "SG"}};

// Single characters; person_name() joins one or two of them into a given name.
const Word k_given[] = {
    {"伟", "W"}, {"芳", "F"}, {"娜", "N"}, {"敏", "M"}, {"静", "J"}, {"丽", "L"}, {"强", "Q"}, {"磊", "L"},
    {"军", "J"}, {"洋", "Y"}, {"勇", "Y"}, {"艳", "Y"}, {"杰", "J"}, {"娟", "J"}, {"涛", "T"}, {"明", "M"},
    {"超", "C"}, {"霞", "X"}, {"平", "P"}, {"刚", "G"}, {"桂", "G"}, {"英", "Y"}, {"华", "H"}, {"建", "J"},
    {"国", "G"}, {"文", "W"}, {"辉", "H"}, {"鹏", "P"}, {"斌", "B"}, {"宇", "Y"}, {"浩", "H"}, {"凯", "K"},
    {"健", "J"}, {"俊", "J"}, {"帆", "F"}, {"琳", "L"}, {"婷", "T"}, {"雪", "X"}, {"慧", "H"}, {"晶", "J"},
    {"颖", "Y"}, {"佳", "J"}, {"欣", "X"}, {"宁", "N"}, {"志", "Z"}, {"海", "H"}, {"波", "B"}, {"红", "H"},
    {"玉", "Y"}, {"萍", "P"}, {"秀", "X"}, {"兰", "L"}, {"春", "C"}, {"峰", "F"}, {"亮", "L"}, {"成", "C"},
    {"鑫", "X"}, {"博", "B"}, {"阳", "Y"}, {"晨", "C"}, {"瑞", "R"}, {"思", "S"}, {"子", "Z"}, {"梓", "Z"},
    {"轩", "X"}, {"涵", "H"}, {"睿", "R"}, {"泽", "Z"}, {"昊", "H"}, {"然", "R"}, {"婉", "W"}, {"嘉", "J"},
};

// Taking the array by reference lets the compiler supply N, so the index always suits the length
// of the list. Each call uses one draw from the generator.
template <typename T, std::size_t N>
const T& pick(Rng& rng, const T (&items)[N]) {
    return items[rng.below(N)];
}

// 浙 is missing because plate() deals with the home province in branches of its own.
const char* const k_provinces[] = {"京", "津", "沪", "渝", "冀", "豫", "云", "辽", "黑", "湘", "皖",
                                   "鲁", "新", "苏", "赣", "鄂", "桂", "甘", "晋", "蒙", "陕", "吉",
                                   "闽", "贵", "粤", "青", "川", "宁", "琼"};

// Plate letters leave out I and O, which read as 1 and 0.
const char k_plate_letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";
// Leaves out I, O and Q, which vehicle identification numbers do not use as they are easily
// mistaken for 1 and 0.
const char k_vin_characters[] = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ";

// Built digit by digit as text, so leading zeros are kept and the length is exactly count.
std::string digits(Rng& rng, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + rng.below(10));
    return text;
}

// size is the number of usable characters. For the arrays above callers pass sizeof minus 1; with
// the full sizeof the closing NUL could be drawn and end up inside a number.
char letter(Rng& rng, const char* set, std::size_t size) {
    return set[rng.below(size)];
}

} // namespace

PersonName person_name(Rng& rng) {
    PersonName name;
    // One name in a hundred, on average, gets a two-character surname. The percentage is drawn
    // before the surname, and this order is part of what makes a seed repeatable.
    const Word& surname = rng.percent(1) ? pick(rng, k_compound_surnames) : pick(rng, k_surnames);
    name.text = surname.text;
    name.initials = surname.initials;
    // About three in ten given names have one character, the others two. The whole name has two to
    // four characters, at most 8 bytes in GBK: 欧阳 with 静 gives "欧阳静" and "OYJ".
    int given = rng.percent(30) ? 1 : 2;
    for (int i = 0; i < given; ++i) {
        const Word& w = pick(rng, k_given);
        name.text += w.text;
        name.initials += w.initials;
    }
    return name;
}

// Nothing here remembers earlier plates, so the same one can come up twice. A caller that needs
// them unique has to check for that itself.
std::string plate(Rng& rng) {
    std::string text;
    // One roll decides the origin: 0 to 69 gives 浙A, 70 to 84 another letter of the same province,
    // and 85 to 99 one of the other provinces with any plate letter.
    int kind = static_cast<int>(rng.below(100));
    if (kind < 70)
        text = "浙A";
    else if (kind < 85) {
        text = "浙";
        // The 10 is the length of the literal and must change along with it.
        text += letter(rng, "BCDEFGHJKL", 10);
    } else {
        text = pick(rng, k_provinces);
        text += letter(rng, k_plate_letters, sizeof k_plate_letters - 1);
    }
    // Five characters: digits, with up to two letters among them.
    int letters = rng.percent(60) ? 0 : static_cast<int>(rng.range(1, 2));
    std::string tail = digits(rng, 5);
    for (int i = 0; i < letters; ++i)
        tail[rng.below(5)] = letter(rng, k_plate_letters, sizeof k_plate_letters - 1);
    return text + tail;
}

std::string mobile(Rng& rng) {
    static const char* const prefixes[] = {"130", "131", "132", "133", "134", "135", "136", "137", "138",
                                           "139", "150", "151", "152", "153", "155", "156", "157", "158",
                                           "159", "180", "181", "182", "183", "184", "185", "186", "187",
                                           "188", "189"};
    // Three digits of prefix and eight random ones make the eleven of a mobile number. The
    // prefixes all begin with 13, 15 or 18, which is also what the test's pattern accepts; a
    // prefix such as 17x would need a change there.
    std::string text = pick(rng, prefixes);
    return text + digits(rng, 8);
}

std::string landline(Rng& rng) {
    // 0571 is the area code of Hangzhou; the 8 and seven more digits form the eight-digit local
    // number.
    return "0571-8" + digits(rng, 7);
}

std::string district(Rng& rng) {
    static const char* const districts[] = {"西湖区", "上城区", "拱墅区", "滨江区", "余杭区", "萧山区", "临平区"};
    return pick(rng, districts);
}

std::string address(Rng& rng) {
    static const char* const roads[] = {"文三路", "天目山路", "延安路", "解放路", "凤起路", "莫干山路",
                                        "江南大道", "秋涛路", "古墩路", "文一西路", "建国北路", "紫金港路"};
    // One draw per statement: the operands of + are evaluated in no fixed order.
    std::string text = "杭州市" + district(rng);
    text += pick(rng, roads);
    text += std::to_string(rng.range(1, 399)) + "号";
    // Six addresses in ten go on to a building and a flat; the others end at the house number.
    if (rng.percent(60)) {
        text += std::to_string(rng.range(1, 30)) + "幢";
        // The flat number is the floor, a 0 and the door: floor 12 and door 3 give "1203".
        text += std::to_string(rng.range(1, 24)) + "0";
        text += std::to_string(rng.range(1, 6)) + "室";
    }
    return text;
}

std::string engine_number(Rng& rng) {
    std::string text;
    text += letter(rng, k_plate_letters, sizeof k_plate_letters - 1);
    text += letter(rng, k_plate_letters, sizeof k_plate_letters - 1);
    // Adding below(9) to '1' gives 1 to 9, so this digit is not 0. The result has ten characters,
    // for example "BK4D039271".
    text += static_cast<char>('1' + rng.below(9));
    text += letter(rng, k_plate_letters, sizeof k_plate_letters - 1);
    return text + digits(rng, 6);
}

std::string chassis_number(Rng& rng) {
    // The fixed L and sixteen drawn characters make 17, the length of a vehicle identification
    // number. The characters are independent of each other, and no check digit is worked out.
    std::string text = "L";
    for (int i = 0; i < 16; ++i)
        text += letter(rng, k_vin_characters, sizeof k_vin_characters - 1);
    return text;
}

// Like the other lists below, this is a local static: built on the first call, then shared, so the
// reference stays valid until the program ends. The order matters, since an entry picked by its
// index changes when the list does.
const std::vector<std::string>& car_types() {
    static const std::vector<std::string> list = {
        "凌云S5三厢", "凌云S7",   "骏驰GX越野", "骏驰GX7",   "星河M7商务", "星河E3",
        "华途T6",     "华途T8越野", "远航A3",    "远航A5两厢", "金鹏C30",    "金鹏C50",
        "飞跃F1电动", "飞跃F3",   "天行X6",     "天行X9 SUV", "明途L3",     "明途L5轿车",
    };
    return list;
}

const std::vector<std::string>& insurers() {
    static const std::vector<std::string> list = {"东海财产保险", "华信财产保险", "安达财险", "长运财产保险", "城邦保险"};
    return list;
}

const std::vector<std::string>& insurance_kinds() {
    static const std::vector<std::string> list = {"交强险", "交强险+商业险", "交强险+车损险+三者险", "全险"};
    return list;
}

const std::vector<std::string>& customer_sources() {
    static const std::vector<std::string> list = {"老客户介绍", "路过进店", "网络预约", "保险公司推荐", "车友会"};
    return list;
}

const std::vector<std::string>& customer_grades() {
    // "普通" is entered three times to give it weight: an even draw over the six entries picks it
    // half the time. Removing the repeats as duplicates would change that share.
    static const std::vector<std::string> list = {"普通", "普通", "普通", "银卡", "金卡", "VIP"};
    return list;
}

const std::vector<Article>& articles() {
    // The initials cover the name without its size or grade, so "全合成机油 5W-30 4L" has QHCJY, while
    // Latin letters in a name are kept, as in LEDGZD. The last flag is true for the workshop
    // tools, from the socket set to the end, and false for the parts before them.
    static const std::vector<Article> list = {
        {"机油滤清器", "JYLQQ", "个", 3500, true, false},
        {"空气滤清器", "KQLQQ", "个", 4500, true, false},
        {"空调滤清器", "KTLQQ", "个", 3800, true, false},
        {"汽油滤清器", "QYLQQ", "个", 5200, true, false},
        {"全合成机油 5W-30 4L", "QHCJY", "桶", 26000, true, false},
        {"半合成机油 10W-40 4L", "BHCJY", "桶", 16000, true, false},
        {"前刹车片", "QSCP", "套", 22000, false, false},
        {"后刹车片", "HSCP", "套", 18000, false, false},
        {"刹车盘", "SCP", "只", 30000, false, false},
        {"火花塞", "HHS", "只", 4500, true, false},
        {"雨刮片", "YGP", "副", 6000, true, false},
        {"蓄电池 60Ah", "XDC", "只", 45000, true, false},
        {"正时皮带", "ZSPD", "条", 28000, false, false},
        {"发电机皮带", "FDJPD", "条", 9000, false, false},
        {"前减震器", "QJZQ", "只", 52000, false, false},
        {"刹车油 DOT4 1L", "SCY", "瓶", 6500, true, false},
        {"防冻液 2L", "FDY", "瓶", 5500, true, false},
        {"变速箱油 1L", "BSXY", "升", 9000, true, false},
        {"大灯灯泡 H7", "DDDP", "只", 3500, true, false},
        {"轮胎 205/55R16", "LT", "条", 48000, true, false},
        {"前保险杠", "QBXG", "件", 85000, false, false},
        {"左前大灯总成", "ZQDDZC", "件", 120000, false, false},
        {"水泵", "SB", "只", 36000, false, false},
        {"节温器", "JWQ", "只", 15000, false, false},
        {"氧传感器", "YCGQ", "只", 42000, false, false},
        {"点火线圈", "DHXQ", "只", 26000, false, false},
        {"三元催化器", "SYCHQ", "只", 280000, false, false},
        {"转向拉杆球头", "ZXLGQT", "只", 12000, false, false},
        {"玻璃水 2L", "BLS", "瓶", 1500, true, false},
        {"套筒扳手套装 32件", "TTBSTZ", "套", 38000, true, true},
        {"液压千斤顶 3吨", "YYQJD", "台", 46000, true, true},
        {"气动扳手", "QDBS", "把", 65000, true, true},
        {"扭力扳手", "NLBS", "把", 42000, true, true},
        {"数字万用表", "SZWYB", "只", 18000, true, true},
        {"轮胎气压表", "LTQYB", "只", 6000, true, true},
        {"机油接油盘", "JYJYP", "个", 4500, true, true},
        {"LED工作灯", "LEDGZD", "只", 8000, true, true},
        {"螺丝刀套装", "LSDTZ", "套", 9000, true, true},
        {"三爪拉马", "SZLM", "把", 12000, true, true},
        {"黄油枪", "HYQ", "把", 5500, true, true},
        {"电瓶检测仪", "DPJCY", "台", 58000, true, true},
    };
    return list;
}

// The category text selects the list. The returned reference points to a static list, so it may be
// kept after the call.
const std::vector<LabourItem>& labour_items(const std::string& category) {
    static const std::vector<LabourItem> service = {
        {"保养", "更换机油机滤", 8000, 15000},  {"保养", "更换空气滤芯", 3000, 6000},
        {"保养", "更换空调滤芯", 3000, 6000},   {"保养", "四轮定位", 10000, 20000},
        {"保养", "更换刹车油", 8000, 12000},    {"保养", "节气门清洗", 10000, 18000},
    };
    static const std::vector<LabourItem> repair = {
        {"机修", "更换前刹车片", 10000, 20000}, {"机修", "更换减震器", 20000, 40000},
        {"机修", "更换正时皮带", 40000, 80000}, {"机修", "检修发动机异响", 15000, 50000},
        {"机修", "更换水泵", 20000, 35000},     {"电工", "检修空调系统", 15000, 40000},
        {"电工", "更换火花塞", 6000, 12000},    {"电工", "检修车身电路", 10000, 30000},
        {"机修", "更换转向拉杆球头", 12000, 25000},
    };
    static const std::vector<LabourItem> accident = {
        {"钣金", "前保险杠钣金", 30000, 80000}, {"喷漆", "左前门喷漆", 40000, 70000},
        {"喷漆", "前保险杠喷漆", 40000, 70000}, {"钣金", "右后翼子板整形", 30000, 90000},
        {"机修", "更换大灯总成", 10000, 20000},
    };
    static const std::vector<LabourItem> care = {
        {"美容", "全车打蜡", 15000, 30000}, {"美容", "内饰清洗", 20000, 40000},
        {"美容", "发动机舱清洗", 8000, 15000},
    };
    if (category == "保养")
        return service;
    if (category == "事故车")
        return accident;
    if (category == "美容")
        return care;
    // The repair list is also the fallback: an empty or unknown category ends here, so the caller
    // always gets a list with entries in it.
    return repair;
}

const std::vector<std::string>& sundry_fees() {
    static const std::vector<std::string> list = {"拖车费", "洗车费", "外出救援费", "检测费", "外加工费", "停车费", "代办年检费"};
    return list;
}

const std::vector<std::string>& complaint_texts() {
    static const std::vector<std::string> list = {
        "维修后发动机仍有异响",       "保养后发现机油渗漏",         "结算金额与报价不符",
        "等待交车时间过长",           "接待人员态度冷淡",           "更换的配件一周后又损坏",
        "交车时车内有油污未清理",     "空调维修后仍不制冷",         "未经同意加做了项目",
        "预约到店后仍排队两小时",
    };
    return list;
}

const std::vector<std::string>& solution_texts() {
    // TableWriter throws when a text is wider than its column, so a new entry has to fit the
    // column it is written to. Full-width punctuation counts two bytes like a character: the last
    // entry has 14 characters with its comma and takes 28 bytes.
    static const std::vector<std::string> list = {
        "免费重新检修并向客户致歉",   "退还多收的费用",             "免费更换原厂配件",
        "对接待人员进行服务培训",     "赠送一次免费保养",           "安排技术主管复检，问题已解决",
    };
    return list;
}

const std::vector<std::string>& call_notes() {
    static const std::vector<std::string> list = {
        "客户对维修质量满意", "客户表示车况良好", "客户提出价格偏高", "客户未接电话，已短信告知",
        "客户希望下次提前预约", "车辆已正常使用",
    };
    return list;
}

const std::vector<std::string>& suppliers() {
    static const std::vector<std::string> list = {
        "鑫达汽配商行", "恒通汽车配件有限公司", "华诚润滑油经销部", "永盛五金工具店",
        "联众轮胎批发部", "金安汽车用品店", "宏远配件城", "瑞丰工具设备有限公司",
    };
    return list;
}

const std::vector<std::string>& warehouses() {
    static const std::vector<std::string> list = {"主仓库", "配件仓库", "油品仓库", "工具仓库"};
    return list;
}

const std::vector<std::string>& units() {
    // Holds each unit that articles() uses. An article with a new unit needs that unit added here
    // as well, or the two lists no longer agree.
    static const std::vector<std::string> list = {"个", "套", "升", "只", "瓶", "条", "副", "件", "桶", "把", "台"};
    return list;
}

const std::vector<std::string>& appointment_notes() {
    static const std::vector<std::string> list = {"常规保养", "更换轮胎", "空调检修", "刹车异响检查", "年检前检测"};
    return list;
}

const std::vector<Entry>& non_operating_entries() {
    // The flag separates money coming in from money going out: it is true for the scrap, rent and
    // commission entries and false for the expenses.
    static const std::vector<Entry> list = {
        {"废旧配件回收收入", true}, {"场地出租收入", true}, {"保险代理返点", true},
        {"水电费", false},          {"交通罚款", false},    {"慈善捐款", false},
        {"设备维修费", false},      {"办公用品", false},
    };
    return list;
}

} // namespace shopdata
