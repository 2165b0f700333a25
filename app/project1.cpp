// Project1: the program's entry. No arguments, no settings; exit code 0 after the main window closes, 1 on a failed start.
#include "application.h"
#include "startup.h"

int main(int argc, char** argv) {
  forms::TApplication application(argc, argv);
  return pellarin::Project1(application);
}
