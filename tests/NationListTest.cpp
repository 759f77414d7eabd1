// `conquest new --list`: the numbers `--nation` takes, with each nation's place in the page's
// alphabetical menu list; a number from the list starts that nation.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "HostRun.h"

namespace conquest {
namespace {

struct Listed {
    int number = 0, pageOption = 0;
};

TEST(NationList, NumbersStartTheNationsTheyName) {
    const HostRun list = RunConquest("new --list 2>&1");
    ASSERT_EQ(list.code, 0) << list.out;
    std::map<std::string, Listed> nations;
    std::istringstream lines(list.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        Listed l;
        std::string word, name;
        if (!(in >> l.number)) continue;
        while (in >> word) name += (name.empty() ? "" : " ") + word;
        const size_t cut = name.rfind(' ');
        ASSERT_NE(cut, std::string::npos) << line;
        l.pageOption = std::stoi(name.substr(cut + 1));
        nations[name.substr(0, cut)] = l;
    }
    ASSERT_EQ(nations.size(), 160u) << list.out;
    // The command line counts the nation table; the page's list is alphabetical.
    EXPECT_EQ(nations["Portugal"].number, 1);
    EXPECT_EQ(nations["Albania"].number, 24);
    EXPECT_EQ(nations["Afhganistan"].pageOption, 1);
    EXPECT_NE(nations["Portugal"].pageOption, 1);
    for (const char* name : {"Albania", "Afhganistan", "Zimbabwe"}) {
        const HostRun run = RunConquest("new --seed 1 --nation " + std::to_string(nations[name].number) + " 2>&1");
        ASSERT_EQ(run.code, 0) << run.out;
        EXPECT_NE(run.out.find(std::string("Your nation: ") + name + " "), std::string::npos) << run.out;
    }
}

}  // namespace
}  // namespace conquest
