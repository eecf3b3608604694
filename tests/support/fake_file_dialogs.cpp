// The scripted file dialogs: each call recorded, then answered from the script or failed as unscripted.
#include "support/fake_file_dialogs.h"

#include <gtest/gtest.h>

namespace tarvek::test {

// The call is recorded with every argument and answered through next(); save below does the same
// as a Save call.
std::optional<FileChoice> FakeFileDialogs::open(const std::string& title, const std::string& folder,
                                                const std::string& filter,
                                                const std::string& suggestedName, int filterIndex)
{
  return next({Kind::Open, title, folder, filter, suggestedName, filterIndex});
}

std::optional<FileChoice> FakeFileDialogs::save(const std::string& title, const std::string& folder,
                                                const std::string& filter,
                                                const std::string& suggestedName, int filterIndex)
{
  return next({Kind::Save, title, folder, filter, suggestedName, filterIndex});
}

std::optional<FileChoice> FakeFileDialogs::next(Call call)
{
  // Recording comes before the script check, so an unscripted dialog still shows up in calls.
  calls.push_back(call);
  if (m_answers.empty()) {
    ADD_FAILURE() << "unscripted file dialog: " << call.title;
    return std::nullopt;
  }
  auto answer = m_answers.front();
  m_answers.pop_front();
  // The acceptSuggestion marker becomes the dialog's folder plus its suggested name, with a slash
  // added only for a non-empty folder not already ending in one: "/tmp" or "/tmp/" with "a.xyz"
  // give "/tmp/a.xyz", and an empty folder gives "a.xyz". The scripted filter index is kept.
  if (answer && answer->path == kSuggestion) {
    const bool slash = !call.folder.empty() && call.folder.back() != '/';
    answer->path = call.folder + (slash ? "/" : "") + call.suggestedName;
  }
  return answer;
}

} // namespace tarvek::test
