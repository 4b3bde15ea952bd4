#include "platform/disk_view.h"

#include "platform/directory_entries.h"

namespace {

class RealDiskView : public DiskView {
 public:
  std::vector<std::string> EntryNames(const std::string& directory) override { return DirectoryEntryNames(directory); }
  bool Exists(const std::string& path) override { return EntryExists(path); }
};

}  // namespace

EntryFacts DiskView::Facts(const std::string& path) { return FactsOf(path); }

DiskView& RealDisk() {
  static RealDiskView view;
  return view;
}
