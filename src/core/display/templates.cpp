/*
 * Turns a template name, a GBK text, into a folder, a skeleton and a settings file on disk.
 * FindTemplateFolder matches the name against the folders that are there, skips those
 * TemplateFolderInside refuses and gives back the disk's own spelling; the path functions and the
 * skeleton check build on it. CheckTemplateFolder settles the name in use and may rewrite the
 * default skeleton. Nothing is cached: a later lookup lists the folder again.
 */
#include "core/display/templates.h"

#include <unistd.h>

#include <filesystem>

#include "core/display/colors.h"
#include "core/display/display_texts.h"

namespace mz {
namespace {

// The bytes of resources/templates/View.htm, embedded at build time.
constexpr unsigned char kSkeleton[] = {
#include "default_skeleton.inc"
};

constexpr std::string_view kSkeletonFile = "View.htm";
constexpr std::string_view kSettingsFile = "View.ini";

// A name that can stand as one folder below the template folder.
bool IsPlainFolderName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos;
}

// The folder of a template: the one found, else the name as it is (a template not made yet),
// else "默认"; "" when that leads outside the template folder.
std::string TemplateFolderPath(const AppPaths& paths, std::string_view templateName) {
  if (std::optional<std::string> folder = FindTemplateFolder(paths, templateName)) {
    return paths.templatePath(*folder);
  }
  // The name is about to be joined to a path, so "..", "" or "a/b" must not get this far; they
  // fall through to the default template.
  if (IsPlainFolderName(templateName) && TemplateFolderInside(paths, FsPath(templateName)))
    return paths.templatePath(FsPath(templateName));
  const std::string fallback = FsPath(DefaultTemplateName());
  return TemplateFolderInside(paths, fallback) ? paths.templatePath(fallback) : std::string();
}

// The real path of `path` (links resolved), "" when it cannot be resolved.
std::string RealPath(const std::string& path) {
  std::error_code error;
  std::filesystem::path real = std::filesystem::canonical(path, error);
  return error ? std::string() : real.string();
}

bool IsLink(const std::string& path) {
  std::error_code error;
  // With an error code given, a path that is missing or cannot be looked at counts as no link.
  // TemplateFolderInside relies on this to accept a folder not made yet.
  return std::filesystem::is_symlink(path, error);
}

bool SkeletonExists(const AppPaths& paths, std::string_view templateName) {
  const std::optional<std::string> folder = FindTemplateFolder(paths, templateName);
  // A skeleton that is a link is none: it would show a file from elsewhere.
  return folder &&
         FileExists(paths.templatePath(*folder) + "/" + std::string(kSkeletonFile), Links::Replace);
}

}  // namespace

std::string_view DefaultSkeleton() {
  // The length is that of the array, not found by looking for a NUL. The bytes have static
  // storage, so the view stays valid for the whole run.
  return {reinterpret_cast<const char*>(kSkeleton), sizeof kSkeleton};
}

const Gbk& DefaultTemplateName() { return display_texts::DefaultTemplate(); }

// Lowering the name loses nothing for the lookup: "blue" still finds a folder "Blue", as
// FindTemplateFolder ignores ASCII case.
Gbk NormalizeTemplateName(std::string_view stored) { return AsciiLower(Trim(stored)); }

bool TemplateFolderInside(const AppPaths& paths, std::string_view folderName) {
  const std::string path = paths.templatePath(folderName);
  if (!IsLink(path)) return true;
  const std::string real = RealPath(path);
  const std::string templates = RealPath(paths.templateFolder());
  // The added "/" makes the match end at a folder border: with the real folder /a/t, a link to
  // /a/t/blue passes, one to /a/t2 does not, nor does one to /a/t itself.
  return !real.empty() && !templates.empty() && real.starts_with(templates + "/");
}

std::optional<std::string> FindTemplateFolder(const AppPaths& paths,
                                              std::string_view templateName) {
  std::optional<std::string> found;
  for (const std::string& folder : ListFolder(paths.templateFolder(), true)) {
    if (!TemplateFolderInside(paths, folder)) continue;
    const Gbk name = GbkPath(folder);
    // Only an exact match ends the search. With "BLUE" listed before "blue", the name "blue" notes
    // the first in `found` but returns the second; without an exact match the first one noted
    // wins.
    if (name == templateName) return folder;
    if (!found && EqualsNoCase(name, templateName)) found = folder;
  }
  return found;
}

std::string SkeletonPath(const AppPaths& paths, std::string_view templateName) {
  std::string folder = TemplateFolderPath(paths, templateName);
  // Reading is guarded where the skeleton is read; the address stays that of "默认".
  if (folder.empty()) folder = paths.templatePath(FsPath(DefaultTemplateName()));
  return folder + "/" + std::string(kSkeletonFile);
}

std::string ViewIniPath(const AppPaths& paths, std::string_view templateName) {
  const std::string folder = TemplateFolderPath(paths, templateName);
  // An empty folder must stay empty here: with the file name added it would become "/View.ini", a
  // file in the root folder.
  return folder.empty() ? std::string() : folder + "/" + std::string(kSettingsFile);
}

TemplateCheck CheckTemplateFolder(const AppPaths& paths, std::string_view storedName) {
  TemplateCheck check;
  check.templateName = NormalizeTemplateName(storedName);
  // The default name is left out on purpose of this early return, so its skeleton is written again
  // at each check that ends with it, even if one exists.
  if (check.templateName != DefaultTemplateName() && SkeletonExists(paths, check.templateName)) {
    check.result.ok = true;
    return check;
  }
  check.templateName = DefaultTemplateName();
  const std::string folder = paths.templatePath(FsPath(DefaultTemplateName()));
  // The reader's own template is a real folder: a link there goes, whatever it leads to.
  if (IsLink(folder)) ::unlink(folder.c_str());
  // On failure the caller still gets the default name, with `wroteDefault` false and the reason in
  // `result`.
  if (FileResult made = MakeFolders(folder); !made) {
    check.result = std::move(made);
    return check;
  }
  check.result = WriteFileAtomic(folder + "/" + std::string(kSkeletonFile), DefaultSkeleton());
  check.wroteDefault = check.result.ok;
  return check;
}

Gbk TemplateForDisplay(const AppPaths& paths, std::string_view templateName) {
  // The name comes back as it was passed, not in the folder's spelling.
  if (SkeletonExists(paths, templateName)) return Gbk(templateName);
  return DefaultTemplateName();
}

TemplateSettings ReadTemplateSettings(const ViewConfig& view) {
  TemplateSettings settings;
  settings.treeWidth = view.TreeWidth();
  settings.treeFontSize = view.TreeFontSize();
  // The panel has two states carried as a height, 40 or 0. SaveViewLayout tests for exactly 40, so
  // any other height is stored as hidden.
  settings.panelHeight = view.ControlPanelShown() ? 40 : 0;
  settings.fontColor = WebTextToColor(view.TreeTextColor());
  settings.backColor = WebTextToColor(view.TreeBackColor());
  return settings;
}

FileResult SaveViewLayout(const ProgramConfig& config, const ViewConfig& view,
                          std::string_view templateName, int treeWidth, int fontColor,
                          int backColor, int panelHeight) {
  // Both writes are tried before either result is looked at, so a failed program setting does not
  // keep the layout from being saved. `templateName` goes only into the program configuration; the
  // layout goes wherever `view` writes.
  FileResult name = config.SetTemplateName(templateName);
  FileResult layout = view.SaveLayout(treeWidth, ColorToWebText(fontColor),
                                      ColorToWebText(backColor), panelHeight == 40);
  return name ? layout : name;
}

TemplateList ListTemplates(const std::vector<Gbk>& folderNames, std::string_view templateName) {
  TemplateList list;
  list.names.push_back(DefaultTemplateName());
  for (const Gbk& name : folderNames) {
    // The default template already stands at index 0, so its folder must not add a second entry.
    if (name == "." || name == ".." || name == DefaultTemplateName()) continue;
    list.names.push_back(name);
    // The index is that of the entry just added: folders "Blue" and "red" with the name "RED" give
    // three names and `selected` 2.
    if (EqualsNoCase(name, templateName)) list.selected = static_cast<int>(list.names.size()) - 1;
  }
  return list;
}

std::vector<Gbk> ListTemplateFolders(const AppPaths& paths) {
  std::vector<Gbk> names;
  for (const std::string& folder : ListFolder(paths.templateFolder(), true)) {
    // ListFolder follows links when it picks out folders, so a link leading outside is still in
    // its listing and has to be dropped here.
    if (TemplateFolderInside(paths, folder)) names.push_back(GbkPath(folder));
  }
  return names;
}

}  // namespace mz
