// layering_check ROOT: every #include "<folder>/..." of the sources below ROOT
// against the arrow table of ROOT/docs/layering.md. Exit 1, naming the file, the
// line and the arrow, when an include is not allowed.

#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/layering/LayeringRules.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: layering_check REPOSITORY_ROOT\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::ifstream doc(root / "docs" / "layering.md");
    if (!doc) {
        std::cerr << "layering_check: cannot read " << (root / "docs" / "layering.md") << "\n";
        return 2;
    }
    std::stringstream text;
    text << doc.rdbuf();
    layering::Rules rules;
    std::string error;
    if (!layering::ParseRules(text.str(), &rules, &error)) {
        std::cerr << "docs/layering.md: " << error << "\n";
        return 2;
    }
    int files = 0;
    const auto found = layering::CheckTree(rules, root, &files);
    for (const auto& v : found) std::cerr << v.file << ":" << v.line << ": " << v.message << "\n";
    if (!found.empty()) {
        std::cerr << found.size() << " include(s) against the layering\n";
        return 1;
    }
    std::cout << files << " sources, every include follows docs/layering.md\n";
    return 0;
}
