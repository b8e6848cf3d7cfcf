/*
 * Parses the command line, returns at once when that already yields an exit code, and otherwise
 * runs with SIGINT and SIGTERM turned into stop requests.
 */
#include <csignal>
#include <iostream>

#include "app/app.h"

namespace {
void onSignal(int) { app::requestStop(); }
}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  const int code = app::parseOptions(argc, argv, options, std::cout, std::cerr);
  if (code >= 0) return code;
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  return app::run(options, std::cout);
}
