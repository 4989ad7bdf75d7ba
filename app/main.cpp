#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Corvath"};
    app.require_subcommand(1);
    app.add_subcommand("play", "Run the game");
    CLI11_PARSE(app, argc, argv);
    return 0;
}
