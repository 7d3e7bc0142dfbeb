// What a session gives back when it is freed: the files its services hold
// open and the cells of the tables it loaded. (The default session is
// never freed: the process keeps its tables, and the runtime closes its
// files at exit.)
#include "services/state.h"

namespace korvel::services {

namespace {

void close(std::FILE*& f) {
  if (f) std::fclose(f);
  f = nullptr;
}

void free_cells(char* (&cells)[kRows]) {
  for (char*& c : cells) {
    delete[] c;
    c = nullptr;
  }
}

}  // namespace

ServicesState::~ServicesState() {
  close(audit.file);
  close(journal.left_open);
  close(listing.file);
  free_cells(lkuptab_state.codes);
  free_cells(lkuptab_state.values);
  free_cells(lkupcols_state.codes);
  for (auto& column : lkupcols_state.col) free_cells(column);
}

}  // namespace korvel::services
