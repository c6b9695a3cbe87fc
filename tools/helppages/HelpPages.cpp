/*
 * Generates the HTML Help sources: an About page, one page per registered effect with its
 * parameters and presets, a contents page, the .hhc contents file and the .hhp project.
 * WriteHelpPages collects a Topic for each page as it writes it, then writes the contents page,
 * .hhc and .hhp, which need the whole list. In the project, [MAP] gives each alias its context
 * number and [ALIAS] its page, which together lead a number to a page. Every file goes through
 * WriteFile, which throws on failure and stops the rest.
 */
#include "HelpPages.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "effects/EffectRegistry.h"

namespace veltrane::help {

namespace {

// Names and labels are GB2312, as the module keeps them; the pages say so.
constexpr const char* kHead =
    "<!DOCTYPE html>\n<html>\n<head>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n";

// alias ties the number in [MAP] to the page in [ALIAS]; title is what the contents show.
struct Topic {
    std::string alias; // the context's name in the project
    int number;
    std::string page;
    std::string title;
};

// Only characters special in text and double-quoted attributes are replaced; GB2312 bytes are all
// 0x80 or above, so multibyte names pass through unchanged.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// "3D Box Fold" -> "3d-box-fold"
std::string Slug(std::string_view name) {
    std::string slug;
    for (const char c : name) {
        // Each run of other characters, non-ASCII bytes included, becomes one '-', never at the
        // start; a trailing run still leaves one, so "Fold!" gives "fold-".
        if (std::isalnum(static_cast<unsigned char>(c))) {
            slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!slug.empty() && slug.back() != '-') {
            slug += '-';
        }
    }
    return slug;
}

std::string Number(double value) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", 1234567 gives
    // "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A raw Float in the units the host's slider shows.
std::string Displayed(const ParamDescriptor& param, float raw) {
    // Linear in the display range: raw 0.25 on 0 to 100 shows 25; a Count slider rounds, so raw
    // 0.333 on 0 to 10 shows 3.
    const double shown = param.displayMin + double(raw) * (param.displayMax - param.displayMin);
    return Number(param.slider == Slider::Count ? std::round(shown) : shown);
}

// One value of a parameter as a person reads it.
std::string ValueText(const ParamDescriptor& param, const ParamValue& value) {
    switch (param.type) {
    case ParamType::Float:
        // The words hold the value's bits; bit_cast reads them as a float without converting.
        return Displayed(param, std::bit_cast<float>(value.words[0]));
    case ParamType::Point: {
        std::string point = "(";
        // Point coordinates are printed as stored, with no display range applied.
        point += Number(std::bit_cast<float>(value.words[0]));
        point += ", ";
        point += Number(std::bit_cast<float>(value.words[1]));
        point += ")";
        return point;
    }
    case ParamType::Choice: {
        const auto index = static_cast<int32_t>(value.words[0]);
        // An index outside the labels, such as -1, is printed as the number itself.
        return index >= 0 && static_cast<size_t>(index) < param.labels.size()
                   ? Escaped(param.labels[index])
                   : std::to_string(index);
    }
    case ParamType::Bool:
        // Only the low byte counts, so a word of 0x100 reads as off.
        return (value.words[0] & 0xFF) != 0 ? "on" : "off";
    case ParamType::Int:
        return std::to_string(static_cast<int32_t>(value.words[0]));
    }
    return "";
}

std::string RangeText(const ParamDescriptor& param) {
    switch (param.type) {
    case ParamType::Float:
        return Number(param.displayMin) + " to " + Number(param.displayMax) +
               (param.slider == Slider::Count ? ", whole steps" : "");
    case ParamType::Point:
        return "a point of the frame, 0 to 1 across and down";
    case ParamType::Choice: {
        std::string labels;
        for (const char* label : param.labels) {
            // Joined with " / " and nothing before the first, e.g. "Left / Right".
            labels += (labels.empty() ? "" : " / ") + Escaped(label);
        }
        return labels;
    }
    case ParamType::Bool:
        return "on or off";
    case ParamType::Int:
        return "a whole number";
    }
    return "";
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // Writing beside the target and renaming afterwards never leaves a partial file under the
    // final name.
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // A file that failed to open leaves the stream failed, so this throws for that case too.
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    // The stream is closed at the end of the block above, before the rename; rename replaces an
    // existing page and throws on failure.
    std::filesystem::rename(temporary, path);
}

std::string EffectPage(const EffectDescription& effect, const Topic& contents) {
    const EffectTables& tables = effect.tables;
    std::ostringstream page;
    page << kHead << "<title>" << Escaped(effect.displayName) << "</title>\n</head>\n<body>\n"
         << "<h1>" << Escaped(effect.displayName) << "</h1>\n"
         << "<h2>Parameters</h2>\n<table border=\"1\" cellpadding=\"3\">\n"
         << "<tr><th>Parameter</th><th>Range</th><th>Default</th></tr>\n";
    for (const ParamDescriptor& param : tables.params) {
        page << "<tr><td>" << Escaped(param.name) << "</td><td>" << RangeText(param) << "</td><td>"
             << ValueText(param, param.defaultValue) << "</td></tr>\n";
    }
    page << "</table>\n<h2>Presets</h2>\n";
    if (tables.PresetCount() == 0) {
        page << "<p>None.</p>\n";
    } else {
        page << "<table border=\"1\" cellpadding=\"3\">\n<tr><th>Preset</th>";
        for (const ParamDescriptor& param : tables.params) {
            page << "<th>" << Escaped(param.name) << "</th>";
        }
        page << "</tr>\n";
        // presetValues holds one row of ParamCount values per preset: with 3 parameters, preset
        // 2's parameter 1 is at 2 * 3 + 1 = 7; p is widened so the product is a size_t.
        for (int p = 0; p < tables.PresetCount(); ++p) {
            page << "<tr><td>" << Escaped(tables.presetNames[p]) << "</td>";
            for (int k = 0; k < tables.ParamCount(); ++k) {
                page << "<td>"
                     << ValueText(
                            tables.params[k],
                            tables.presetValues[static_cast<size_t>(p) * tables.ParamCount() + k])
                     << "</td>";
            }
            page << "</tr>\n";
        }
        page << "</table>\n";
    }
    // Pages link to the contents page by bare file name, as all of them are written into one
    // folder.
    page << "<p><a href=\"" << contents.page << "\">Contents</a></p>\n</body>\n</html>\n";
    return page.str();
}

std::string AboutPage(const Topic& contents) {
    std::ostringstream page;
    page << kHead << "<title>About</title>\n</head>\n<body>\n"
         << "<h1>Quorvel 3D Veltrane for Premiere</h1>\n"
         << "<p>Thirteen 3D transitions, drawn in software: each cuts the frame into pieces, "
            "turns them in space, lights them and draws them back to front.</p>\n"
         << "<h2>The About box</h2>\n<ul>\n"
         << "<li><b>Drag knobs vertically</b>: when checked, knob controls turn as the mouse "
            "moves up and down rather than around them. OK keeps the choice for later "
            "sessions; Cancel leaves it as it was.</li>\n"
         << "<li><b>Help</b> opens this page.</li>\n"
         << "<li>The link opens the maker's web page.</li>\n</ul>\n"
         << "<p><a href=\"" << contents.page << "\">Contents</a></p>\n</body>\n</html>\n";
    return page.str();
}

std::string ContentsPage(const std::vector<Topic>& topics) {
    std::ostringstream page;
    page << kHead << "<title>Contents</title>\n</head>\n<body>\n"
         << "<h1>Quorvel 3D Veltrane for Premiere</h1>\n<ul>\n";
    for (const Topic& topic : topics) {
        // Page names come from Slug or are fixed, using only letters, digits, '-' and '.', so they
        // go unescaped.
        page << "<li><a href=\"" << topic.page << "\">" << Escaped(topic.title) << "</a></li>\n";
    }
    page << "</ul>\n</body>\n</html>\n";
    return page.str();
}

std::string Project(const std::vector<Topic>& topics, const Topic& contents) {
    std::ostringstream project;
    project << "[OPTIONS]\nCompiled file=" << kProjectName << ".chm\nContents file=" << kProjectName
            << ".hhc\nDefault topic=" << contents.page
            << "\nTitle=Quorvel 3D Veltrane for Premiere\n\n[FILES]\n"
            << contents.page << "\n";
    for (const Topic& topic : topics) {
        project << topic.page << "\n";
    }
    project << "\n[MAP]\n";
    // A context number reaches its page through this alias and its [ALIAS] line below; a number
    // not defined here maps to no page.
    for (const Topic& topic : topics) {
        project << "#define " << topic.alias << " " << topic.number << "\n";
    }
    project << "\n[ALIAS]\n";
    for (const Topic& topic : topics) {
        project << topic.alias << "=" << topic.page << "\n";
    }
    return project.str();
}

std::string Contents(const std::vector<Topic>& topics) {
    std::ostringstream hhc;
    hhc << "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<html>\n<body>\n<ul>\n";
    // Entries follow the order WriteHelpPages added them, About first; the contents page has no
    // entry.
    for (const Topic& topic : topics) {
        hhc << "<li><object type=\"text/sitemap\">\n<param name=\"Name\" value=\""
            << Escaped(topic.title) << "\">\n<param name=\"Local\" value=\"" << topic.page
            << "\">\n</object>\n";
    }
    hhc << "</ul>\n</body>\n</html>\n";
    return hhc.str();
}

} // namespace

void WriteHelpPages(const std::string& folder) {
    const std::filesystem::path root(folder);
    // Not in topics, so its number 0 is never written to [MAP].
    const Topic contents{"IDH_CONTENTS", 0, "index.html", "Contents"};
    std::vector<Topic> topics{{"IDH_ABOUT", kAboutTopic, "about.html", "About"}};
    WriteFile(root / topics[0].page, AboutPage(contents));

    const auto registry = EffectRegistry();
    // Numbers follow registry order: the effect at index 2 gets kFirstEffectTopic + 2.
    for (size_t index = 0; index < registry.size(); ++index) {
        const EffectDescription& effect = *registry[index].description;
        std::string alias = "IDH_" + Slug(effect.displayName);
        // The slug becomes a macro-style name: "3d-box-fold" gives IDH_3D_BOX_FOLD.
        for (char& c : alias) {
            c = c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        topics.push_back({alias, kFirstEffectTopic + static_cast<int>(index),
                          Slug(effect.displayName) + ".html", effect.displayName});
        WriteFile(root / topics.back().page, EffectPage(effect, contents));
    }
    // The folder must already exist, since WriteFile creates files but no folders.
    WriteFile(root / contents.page, ContentsPage(topics));
    WriteFile(root / (std::string(kProjectName) + ".hhc"), Contents(topics));
    WriteFile(root / (std::string(kProjectName) + ".hhp"), Project(topics, contents));
}

} // namespace veltrane::help
