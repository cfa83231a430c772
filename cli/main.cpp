#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("zorel-cli %s\n", ZOREL_VERSION);
    return 0;
  }
  std::fprintf(stderr, "zorel-cli: conversion is not built yet\n");
  return 1;
}
