/*
 * Checks the JSON form of records and lists, and what happens to the caller's data when reading
 * fails. FIELDS names the members a struct stores, and Serialization<T> wraps a vector the caller
 * owns as an object with a single "target" list. toJson and fromJson work through that wrapper, so
 * reading fills the caller's vector directly. A failed read returns false, logs an error and
 * leaves the destination as it was.
 */
#include "platform/JsonRecord.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Goods {
    int ID = 0;
    std::string itemName;
    std::string shelfType;
    float price = 0.0f;
    std::string description;
    // The order here is the order of members in the written text, which the nested record test
    // compares literally.
    FIELDS(Goods, ID, itemName, shelfType, price, description)
};

struct ShelfSlot {
    Goods info;
    int count = 0;
    float profit = 0.0f;
    FIELDS(ShelfSlot, info, count, profit)
};

// Floats are compared exactly on purpose: the round trip must return the same value, not a close
// one.
bool operator==(const Goods& a, const Goods& b) {
    return a.ID == b.ID && a.itemName == b.itemName && a.shelfType == b.shelfType && a.price == b.price &&
           a.description == b.description;
}
bool operator==(const ShelfSlot& a, const ShelfSlot& b) {
    return a.info == b.info && a.count == b.count && a.profit == b.profit;
}

// Takes the list by value because Serialization refers to a modifiable vector; this copy lives
// until the text is made.
template <class T> std::string written(std::vector<T> list) {
    return JsonRecord::toJson(Serialization<T>(list));
}

TEST(JsonRecord, serializationWritesItsListAsTarget) {
    EXPECT_EQ(written<int>({3, 3, 7}), R"({"target":[3,3,7]})");
    EXPECT_EQ(written<int>({}), R"({"target":[]})");
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would have a wider type and could not go in the braces.
    EXPECT_EQ(written<int>({-2147483647 - 1, 2147483647}), R"({"target":[-2147483648,2147483647]})");
    // Shortest text that reads back as the same float; whole floats keep their point.
    EXPECT_EQ(written<float>({83.33334f, 25.0f, 0.1f, -1.5f, 1e-7f}),
              R"({"target":[83.33334,25.0,0.1,-1.5,1e-07]})");
    EXPECT_EQ(written<std::string>({"say \"hi\"", "Größe"}), R"({"target":["say \"hi\"","Größe"]})");
}

TEST(JsonRecord, nestedRecordsAreObjectsWithMembersInDeclarationOrder) {
    const std::vector<ShelfSlot> shelf = {{{7, "Phone", "Small", 83.33334f, "A phone"}, 4, 25.0f}};
    // Adjacent raw literals join into one string, so the text has no break after "shelfType".
    EXPECT_EQ(written(shelf), R"({"target":[{"info":{"ID":7,"itemName":"Phone","shelfType":"Small",)"
                              R"("price":83.33334,"description":"A phone"},"count":4,"profit":25.0}]})");
}

TEST(JsonRecord, readingFillsTheCallersOwnList) {
    std::vector<int> deliveries;
    Serialization<int> record(deliveries);
    ASSERT_TRUE(JsonRecord::fromJson(R"({"target":[3,3,7]})", record));
    EXPECT_EQ(deliveries, (std::vector<int>{3, 3, 7}));
    // The same address, not just equal contents: the record holds no list of its own.
    EXPECT_EQ(&record.ToList(), &deliveries);

    ASSERT_TRUE(JsonRecord::fromJson(R"({"target":[]})", record));
    // An empty list replaces the old values; it is not taken as nothing to read.
    EXPECT_TRUE(deliveries.empty());
}

TEST(JsonRecord, roundTripsKeepEveryValueExactly) {
    std::vector<ShelfSlot> shelf = {{{7, "Phone \"X\"", "Small", 83.33334f, "Größe ✓"}, 4, 25.0f},
                                    {{-1, "", "Large", 0.1f, ""}, 0, -0.5f}};
    const std::string text = written(shelf);
    std::vector<ShelfSlot> back;
    Serialization<ShelfSlot> record(back);
    ASSERT_TRUE(JsonRecord::fromJson(text, record));
    EXPECT_EQ(back, shelf);
    // Writing again gives identical text, so repeated saving does not drift.
    EXPECT_EQ(JsonRecord::toJson(record), text);
}

TEST(JsonRecord, absentMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    std::vector<ShelfSlot> shelf;
    Serialization<ShelfSlot> record(shelf);
    // "version" and "colour" match no member and are skipped; "profit" and most of info are absent
    // and stay at their defaults.
    ASSERT_TRUE(JsonRecord::fromJson(R"({"version":2,"target":[{"count":3,"info":{"ID":9,"colour":"red"}}]})",
                                     record));
    ASSERT_EQ(shelf.size(), 1u);
    EXPECT_EQ(shelf[0].count, 3);
    EXPECT_EQ(shelf[0].info.ID, 9);
    EXPECT_EQ(shelf[0].info.itemName, "");
    EXPECT_EQ(shelf[0].profit, 0.0f);

    // For an existing record, absent members keep their present values, not the defaults of the
    // struct. The whole number 3 is accepted for a float.
    Goods goods{5, "Cable", "Small", 2.5f, "kept"};
    ASSERT_TRUE(JsonRecord::fromJson(R"({"price":3})", goods));
    EXPECT_EQ(goods, (Goods{5, "Cable", "Small", 3.0f, "kept"}));

    std::vector<int> list = {1};
    Serialization<int> ints(list);
    // No "target" at all leaves the list alone, unlike the empty list above.
    ASSERT_TRUE(JsonRecord::fromJson("{}", ints));
    EXPECT_EQ(list, (std::vector<int>{1}));
}

struct BadText {
    const char* name;
    const char* text;
};
// Test lists and failures name the case, not its bytes.
void PrintTo(const BadText& c, std::ostream* os) {
    *os << c.name;
}

class JsonRecordBadText : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonRecordBadText, isAnErrorAndLeavesTheCallersStateAlone) {
    // Starts with a 9 so that both clearing and partial filling would show.
    std::vector<int> list = {9};
    Serialization<int> record(list);
    Log::clear();
    EXPECT_FALSE(JsonRecord::fromJson(GetParam().text, record));
    EXPECT_EQ(list, (std::vector<int>{9}));
    ASSERT_FALSE(Log::lines().empty());
    EXPECT_EQ(Log::lines().back().level, LogLevel::Error);
}

// Covers broken syntax, a wrong type at the top or inside the list, and numbers too large:
// 3000000000 is above the int limit of 2147483647. In textElement the 1 is valid and the fault
// comes after it, so a reader storing values as it went would leave a 1 behind.
INSTANTIATE_TEST_SUITE_P(Texts, JsonRecordBadText,
                         ::testing::Values(BadText{"empty", ""}, BadText{"notJson", "not json"},
                                           BadText{"cutShort", R"({"target":[3,)"},
                                           BadText{"trailingText", R"({"target":[3]} x)"},
                                           BadText{"targetNotAList", R"({"target":5})"},
                                           BadText{"topLevelList", "[1]"}, BadText{"topLevelNull", "null"},
                                           BadText{"textElement", R"({"target":[1,"a"]})"},
                                           BadText{"integerOutOfRange", R"({"target":[3000000000]})"},
                                           BadText{"floatOutOfRange", R"({"target":[1e300]})"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonRecord, aRecordThatFailsHalfWayIsLeftUnchanged) {
    Goods goods{5, "Cable", "Small", 2.5f, "kept"};
    // ID is valid and comes first, then itemName has the wrong type. ID must still be 5
    // afterwards, so members cannot be assigned one by one as they are read.
    EXPECT_FALSE(JsonRecord::fromJson(R"({"ID":6,"itemName":7})", goods));
    EXPECT_EQ(goods, (Goods{5, "Cable", "Small", 2.5f, "kept"}));
}

TEST(JsonRecord, textThatIsNotUtf8IsWrittenWithoutThrowing) {
    std::vector<std::string> list = {std::string("bad \xff byte")};
    std::string text;
    EXPECT_NO_THROW(text = written(list));
    // The stray byte comes out as EF BF BD, the UTF-8 form of U+FFFD. This is an ordinary literal
    // because a raw one would not interpret the hex escapes.
    EXPECT_EQ(text, "{\"target\":[\"bad \xef\xbf\xbd byte\"]}");
}

} // namespace
