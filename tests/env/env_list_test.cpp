/*
 * Tests for EnvList, the in-memory model behind the environment tabs. Opening a set of entries
 * settles which one is current and which is selected. Each later edit is then judged by three
 * things: the tab texts, where the current tab carries the (当前) suffix; the selected index; and
 * the stored iscurr flags. Most tests open through Opened with Amd64, so fresh entries default to
 * 64 bits.
 */
#include "env/env_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using env::EnvEntry;
using env::EnvList;
using platform::ProcessorArchitecture;
using Texts = std::vector<std::string>;

constexpr ProcessorArchitecture k64 = ProcessorArchitecture::Amd64;

// Only the name and flag are set and every other field stays default, which is why such an entry
// counts as invalid at the end of this file.
EnvEntry Named(const std::string& name, int iscurr = 0) {
    EnvEntry entry;
    entry.name = name;
    entry.iscurr = iscurr;
    return entry;
}

EnvList Opened(std::vector<EnvEntry> entries) {
    EnvList list;
    list.Open(std::move(entries), k64);
    return list;
}

// Reads the stored flags rather than the tab texts, because opening sets the tab marker and the
// iscurr flags separately.
std::vector<int> Flags(const EnvList& list) {
    std::vector<int> flags;
    for (const EnvEntry& entry : list.Entries()) flags.push_back(entry.iscurr);
    return flags;
}

TEST(EnvList, WithoutEnvironmentsOneNewCurrentOneIsMadeOfTheMachinesBitness) {
    EnvList list;
    // An empty list is never kept: Open makes one fresh environment, current and selected, with
    // bitness from the architecture passed in.
    list.Open({}, k64);
    EXPECT_EQ(list.TabTexts(), Texts{"环境1(当前)"});
    ASSERT_EQ(list.Entries().size(), 1u);
    EXPECT_EQ(list.Selected().name, "环境1");
    EXPECT_EQ(list.Selected().bit, 64);
    EXPECT_EQ(list.Selected().iscurr, 1);
    list.Open({}, ProcessorArchitecture::Intel);
    EXPECT_EQ(list.Selected().bit, 32);
}

TEST(EnvList, OpeningMarksTheFirstFlaggedAndSelectsTheLastFlagged) {
    // With two entries flagged, only b (the first flagged) gets the marker and d (the last
    // flagged) is selected. Both flags stay 1, because opening does not clear the others.
    EnvList list = Opened({Named("a"), Named("b", 1), Named("c"), Named("d", 1)});
    EXPECT_EQ(list.TabTexts(), (Texts{"a", "b(当前)", "c", "d"}));
    EXPECT_EQ(list.SelectedIndex(), 3u);
    EXPECT_EQ(Flags(list), (std::vector<int>{0, 1, 0, 1}));
    // Nothing flagged: the first is current and selected.
    list = Opened({Named("a"), Named("b")});
    EXPECT_EQ(list.TabTexts(), (Texts{"a(当前)", "b"}));
    EXPECT_EQ(list.SelectedIndex(), 0u);
    EXPECT_EQ(Flags(list), (std::vector<int>{1, 0}));
}

TEST(EnvList, RenamingShowsTheTrimmedNameOnTheTabAndStoresTheTextAsTyped) {
    EnvList list = Opened({Named("a", 1), Named("b")});
    struct Case {
        std::string typed, tab;
    };
    // All cases run on the same tab in order. A text that trims to nothing keeps the previous tab
    // text, x(当前). A name over 25 characters is not shown at all, so the 26-character case leaves
    // the earlier 25-n text. The stored name is the typed text in every case.
    const Case cases[] = {
        {"  新名字  ", "新名字(当前)"},
        {"x(当前)", "x(当前)"},  // a typed marker is not doubled
        {"(当前)", "x(当前)"},   // nothing left: the tab keeps its text
        {"", "x(当前)"},         // emptied: the same
        {"   ", "x(当前)"},
        {std::string(25, 'n'), std::string(25, 'n') + "(当前)"},
        {std::string(26, 'm'), std::string(25, 'n') + "(当前)"},  // too long for a tab
    };
    for (const Case& c : cases) {
        list.NameChanged(c.typed);
        EXPECT_EQ(list.TabText(0), c.tab) << c.typed;
        EXPECT_EQ(list.Selected().name, c.typed);
    }
    list.Select(1);
    list.NameChanged(" 乙 ");
    EXPECT_EQ(list.TabTexts(), (Texts{std::string(25, 'n') + "(当前)", "乙"}));
}

TEST(EnvList, LongNamesFromTheFileKeepTheirMarkerRight) {
    const std::string longName(40, 'L');
    // Names loaded from the file are not held to the 25-character tab limit, so the 40-character
    // name shows in full with its marker.
    EnvList list = Opened({Named(longName, 1), Named("b")});
    EXPECT_EQ(list.TabTexts(), (Texts{longName + "(当前)", "b"}));
    list.Select(1);
    list.SetCurrent();
    EXPECT_EQ(list.TabTexts(), (Texts{longName, "b(当前)"}));
    // Making the first entry current again and selecting away and back leaves the current tab
    // selected before Delete.
    list.Select(0);
    list.SetCurrent();
    list.Select(1);
    list.Select(0);
    ASSERT_TRUE(list.Delete());  // the current one goes: the one left becomes current
    EXPECT_EQ(list.TabTexts(), Texts{"b(当前)"});
    EXPECT_EQ(Flags(list), std::vector<int>{1});
}

TEST(EnvList, FieldsGoToTheSelectedEnvironmentAsTyped) {
    EnvList list = Opened({Named("a", 1), Named("b")});
    list.Select(1);
    // Fields are stored exactly as typed; the normalising that ReadForm does is not applied here.
    list.FieldChanged(&EnvEntry::spath, "D:/PTC/Work");
    list.FieldChanged(&EnvEntry::vb, "Creo 3.0");
    list.BitChanged(32);
    EXPECT_EQ(list.Entries()[1].spath, "D:/PTC/Work");
    EXPECT_EQ(list.Entries()[1].vb, "Creo 3.0");
    EXPECT_EQ(list.Entries()[1].bit, 32);
    EXPECT_EQ(list.Entries()[0].spath, "");
}

TEST(EnvList, AddingAppendsANewEnvironmentThatIsNotCurrent) {
    EnvList list = Opened({Named("a", 1), Named("b")});
    // The new name counts from the new tab's position, so with two tabs already open it is 环境3.
    // Its bitness comes from the architecture passed to Add, not the one given to Open.
    list.Add(ProcessorArchitecture::Intel);
    EXPECT_EQ(list.TabTexts(), (Texts{"a(当前)", "b", "环境3"}));
    EXPECT_EQ(list.SelectedIndex(), 2u);
    EXPECT_EQ(list.Selected().name, "环境3");
    EXPECT_EQ(list.Selected().bit, 32);
    EXPECT_EQ(Flags(list), (std::vector<int>{1, 0, 0}));
}

TEST(EnvList, DeletingSelectsTheTabBeforeAndPassesTheMarkerOn) {
    EnvList list = Opened({Named("a"), Named("b"), Named("c", 1)});
    // Deleting c, which is selected and current, selects b before it and moves both the marker and
    // the flag to b.
    ASSERT_TRUE(list.Delete());
    EXPECT_EQ(list.TabTexts(), (Texts{"a", "b(当前)"}));
    EXPECT_EQ(list.SelectedIndex(), 1u);
    EXPECT_EQ(Flags(list), (std::vector<int>{0, 1}));
    // The first tab, not current: the new first is selected, the current stays.
    list.Select(0);
    ASSERT_TRUE(list.Delete());
    EXPECT_EQ(list.TabTexts(), Texts{"b(当前)"});
    EXPECT_EQ(list.SelectedIndex(), 0u);
    // The last one stays.
    EXPECT_FALSE(list.Delete());
    EXPECT_EQ(list.Entries().size(), 1u);
}

TEST(EnvList, SetCurrentMovesTheMarkerAndTheOnlyFlag) {
    EnvList list = Opened({Named("a", 1), Named("b"), Named("c", 1)});
    list.Select(1);
    // SetCurrent clears every other flag, so the two flags left by opening collapse to one, on b.
    list.SetCurrent();
    EXPECT_EQ(list.TabTexts(), (Texts{"a", "b(当前)", "c"}));
    EXPECT_EQ(Flags(list), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(list.CurrentIndex(), 1u);
}

TEST(EnvList, ReplacingKeepsWhetherTheEnvironmentIsCurrent) {
    EnvList list = Opened({Named("a", 1), Named("b")});
    // The replacement carries iscurr 0, yet the tab keeps its marker and the stored flag stays 1.
    list.Replace(Named("甲"));
    EXPECT_EQ(list.TabTexts(), (Texts{"甲(当前)", "b"}));
    EXPECT_EQ(Flags(list), (std::vector<int>{1, 0}));
}

TEST(EnvList, TheFirstInvalidEnvironmentIsFound) {
    EnvList list = Opened({Named("a", 1), Named("")});
    // FirstInvalid returns an index, and entry 0 already fails because only its name is set.
    EXPECT_EQ(list.FirstInvalid(), 0u);  // nothing but a name: invalid
}

}  // namespace
