// The interfaces between the layers (the link's to the windows and the
// stores, core's and the main window's to the subsystems): one implementation
// in force at a time, and a new one once the first installation has ended.
#include "core/Seam.h"
#include "core/ShellView.h"
#include "core/Windows.h"
#include "link/LinkServices.h"
#include "link/LinkView.h"
#include "link/SentItems.h"
#include "link/TerminalView.h"
#include "shell/WindowServices.h"
#include "shell/ui/WindowPlacement.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs one install, refuse, release and reinstall sequence against each interface in the table at
// the end. The template needs an interface that can be default-constructed, since plain objects of
// it act as the implementations. Installations are scoped objects sharing one list of installed
// names, so each run must begin and end with that list empty.
template <class Interface>
void checkOneInstallationAtATime()
{
    // The interfaces' own defaults serve as implementations.
    Interface first;
    Interface second;
    {
        typename Seam<Interface>::Installation installed {first};
        // The constructor throws, so `again` never comes into being and no destructor runs for it
        // that could disturb `installed`.
        EXPECT_THROW(typename Seam<Interface>::Installation again {second}, seams::AlreadyInstalled);
        EXPECT_EQ(&Seam<Interface>::get(), &first) << "the refused installation leaves the first in force";
        EXPECT_EQ(seams::installedNames().size(), 1);
    }
    EXPECT_FALSE(Seam<Interface>::isInstalled());
    // `first` is still alive here, so a differing address shows that the end of the installation,
    // not of the object, took it out of force.
    EXPECT_NE(&Seam<Interface>::get(), &first);
    EXPECT_TRUE(seams::installedNames().isEmpty());

    // Declared after `second`, so it is destroyed before it; its end also empties the list for the
    // next row.
    typename Seam<Interface>::Installation next {second};
    EXPECT_EQ(&Seam<Interface>::get(), &second);
}

struct SeamCase {
    const char* name;
    std::function<void()> check;
};

class LinkSeams : public ::testing::TestWithParam<SeamCase> {};

TEST_P(LinkSeams, SecondInstallationIsRefusedUntilTheFirstEnds)
{
    // A name left over from an earlier test would upset the count of 1 in the check, so the test
    // stops here instead.
    ASSERT_TRUE(seams::installedNames().isEmpty());
    GetParam().check();
}

// The row names become test name suffixes, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Interfaces, LinkSeams,
                         ::testing::Values(SeamCase {"LinkView", checkOneInstallationAtATime<LinkView>},
                                           SeamCase {"SentItems", checkOneInstallationAtATime<SentItems>},
                                           SeamCase {"TerminalView", checkOneInstallationAtATime<TerminalView>},
                                           SeamCase {"LesNames", checkOneInstallationAtATime<LesNames>},
                                           SeamCase {"EgcListing", checkOneInstallationAtATime<EgcListing>},
                                           SeamCase {"Windows", checkOneInstallationAtATime<Windows>},
                                           SeamCase {"ShellView", checkOneInstallationAtATime<ShellView>},
                                           SeamCase {"MailboxServices", checkOneInstallationAtATime<MailboxServices>},
                                           SeamCase {"ElectronicForms", checkOneInstallationAtATime<ElectronicForms>},
                                           SeamCase {"ComposerKeys", checkOneInstallationAtATime<ComposerKeys>},
                                           SeamCase {"WindowPlacement", checkOneInstallationAtATime<WindowPlacement>}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
