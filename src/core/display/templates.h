#pragma once
// Display templates: the folders below "模板" in the home folder, each with a page skeleton
// "View.htm" and its settings "View.ini", and the built-in template "默认".
//
// Template names are GBK texts; folder names on disk are UTF-8. A template folder is found among
// the subfolders of "模板" comparing names without regard to ASCII case, so a name never leads
// outside the template folder.
//
// Templates come from downloads, and an unpacked one may hold symbolic links. A subfolder of
// "模板" that is a link to a folder outside "模板" (模板/x -> /etc) is no template: it is not
// listed, no name finds it (its name stands for "默认", as a missing template's does), and nothing
// is read from it or written into it. A link to a folder inside "模板" (模板/x -> 模板/blue) is
// that template under another name. "模板" itself may be a link (the user keeps the templates
// elsewhere): inside means inside its real folder. "模板/默认" belongs to the reader: a link there
// is replaced by a real folder at start-up (the link itself goes; where it led is never touched).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/program_config.h"
#include "core/config/view_config.h"
#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/text/gbk.h"

namespace mz {

// The built-in page skeleton of "默认": 1368 bytes of GBK text, CR LF line ends.
[[nodiscard]] std::string_view DefaultSkeleton();

// "默认".
[[nodiscard]] const Gbk& DefaultTemplateName();

// A stored template name ("程序"/"显示模板") as the program uses it: spaces trimmed at both ends,
// ASCII letters lowered. "  Blue " -> "blue".
[[nodiscard]] Gbk NormalizeTemplateName(std::string_view stored);

// The folder name on disk (UTF-8) of the template subfolder whose name equals `templateName`
// ignoring ASCII case, the exact name preferred; nullopt when there is none.
[[nodiscard]] std::optional<std::string> FindTemplateFolder(const AppPaths& paths,
                                                            std::string_view templateName);

// Whether the subfolder `folderName` (UTF-8, as on disk) of "模板" lies inside "模板": a real
// folder, a link to one inside, or nothing yet. False for a link that leads outside or nowhere.
[[nodiscard]] bool TemplateFolderInside(const AppPaths& paths, std::string_view folderName);

// Paths of a template's skeleton and settings file. The folder is the one FindTemplateFolder
// finds, else the name as it is (for a template not created yet), else that of "默认". A settings
// file whose folder would lead outside "模板" (a link at "模板/默认" that start-up could not
// replace) is "": it reads as missing and takes no write.
[[nodiscard]] std::string SkeletonPath(const AppPaths& paths, std::string_view templateName);
[[nodiscard]] std::string ViewIniPath(const AppPaths& paths, std::string_view templateName);

struct TemplateCheck {
  Gbk templateName;           // the template in use: the normalised stored name, or "默认"
  bool wroteDefault = false;  // the built-in skeleton was written
  FileResult result;          // ok, or why the default template could not be written
};

// The template check of start-up. The stored name is normalised; when its skeleton exists and
// the name is not "默认", it is kept and nothing is written. Otherwise the folders "模板" and
// "模板/默认" are created (a link at "模板/默认" replaced by a folder), the name becomes "默认"
// and the built-in skeleton replaces "模板/默认/View.htm". A failure says which folder or file
// could not be made and why.
[[nodiscard]] TemplateCheck CheckTemplateFolder(const AppPaths& paths, std::string_view storedName);

// The template in use for a page display: `templateName` when its skeleton exists, else "默认".
[[nodiscard]] Gbk TemplateForDisplay(const AppPaths& paths, std::string_view templateName);

// The values of a template's View.ini (section "设定") that the reader applies.
struct TemplateSettings {
  int treeWidth = 200;       // "目录框宽度"
  int treeFontSize = 9;      // "目录框文字大小"
  int panelHeight = 0;       // "控制键面板": 0 for "隐藏", else 40
  int fontColor = 0;         // "目录框文本颜色" through WebTextToColor (default "#000000")
  int backColor = 16777215;  // "目录框背景颜色" through WebTextToColor (default "#FFFFFF")
};
[[nodiscard]] TemplateSettings ReadTemplateSettings(const ViewConfig& view);

// The writes of the window layout: "程序"/"显示模板" = templateName in the program configuration,
// then in the template's View.ini "目录框宽度" = treeWidth, "目录框文本颜色" and
// "目录框背景颜色" = the #RRGGBB of the two colours, "控制键面板" = "可视" when panelHeight is
// 40, else "隐藏". Returns the first failure, if any.
FileResult SaveViewLayout(const ProgramConfig& config, const ViewConfig& view,
                          std::string_view templateName, int treeWidth, int fontColor,
                          int backColor, int panelHeight);

// The entries of the settings window's template list and the one to select.
struct TemplateList {
  std::vector<Gbk> names;  // "默认" first, then the other folders as listed
  int selected = 0;        // index into names
};
// From a listing of the template folder (GBK names, in file-system order): "默认" first; every
// other name except ".", ".." and "默认" unchanged in listing order; selected is the last entry
// whose name equals `templateName` ignoring ASCII case (the name in use is lower-cased at start,
// but a template chosen in the settings window keeps the folder's spelling), else 0.
[[nodiscard]] TemplateList ListTemplates(const std::vector<Gbk>& folderNames,
                                         std::string_view templateName);
// The subfolders of the template folder as GBK names, in file-system order.
[[nodiscard]] std::vector<Gbk> ListTemplateFolders(const AppPaths& paths);

}  // namespace mz
