/*
 * Passes the command line on and returns its exit code.
 */
#include "app/cli.h"

int main(int argc, char** argv) { return sp::app::run(argc, argv); }
