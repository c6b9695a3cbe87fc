// The compiled help file beside the module, read as the help viewer reads it. The viewer
// opens a context topic at "file.chm::" followed by the page that the file's context map
// gives (a leading slash added when missing), so every topic must name a page the file
// holds, and that page must be the topic's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompiledHelp.h"
#include "HostSide.h"
#include "support/ModuleFile.h"
#include "veltrane/Veltrane.h"

namespace veltrane {
namespace {

TEST(HelpFileTest, EveryTopicNamesItsOwnPageInTheFile) {
    std::string error;
    void* module = test::OpenModule(VELTRANE_MODULE_PATH, &error);
    ASSERT_NE(module, nullptr) << error;
    auto get =
        reinterpret_cast<GetEffectsLibraryFn>(test::ModuleSymbol(module, "GetEffectsLibrary"));
    ASSERT_NE(get, nullptr);
    IEffectLibrary* library = get();
    ASSERT_NE(library, nullptr);

    // The About box asks for topic 300; a host asks for 100 + the effect's index.
    struct Topic {
        uint32_t number;
        std::string title;
    };
    std::vector<Topic> topics{{300, "About"}};
    for (int index = 0;; ++index) {
        IVideoEffect* effect = library->CreateEffect(index);
        if (effect == nullptr) {
            break;
        }
        topics.push_back({100u + uint32_t(index), effect->GetName()});
        effect->Release();
    }
    library->Release();
    ASSERT_EQ(topics.size(), 14u);

    const std::string file = test::ModuleFolder(module) + "D3DVeltranePremiere.chm";
    test::CompiledHelp help(file);
    ASSERT_TRUE(help.IsOpen()) << file;
    for (const Topic& topic : topics) {
        const std::string page = help.TopicPage(topic.number);
        ASSERT_FALSE(page.empty()) << "topic " << topic.number << " is not in the context map";
        const auto content = help.Read(page.front() == '/' ? page : "/" + page);
        ASSERT_TRUE(content.has_value()) << "topic " << topic.number << " names " << page
                                         << ", which " << file << " does not hold";
        EXPECT_NE(content->find("<title>" + topic.title + "</title>"), std::string::npos) << page;
    }
    EXPECT_EQ(help.TopicPage(299), "");
    EXPECT_EQ(help.TopicPage(113), "");
}

} // namespace
} // namespace veltrane
