#pragma once
// The texts of the choice of a novel's encoding ("文字编码"), in UTF-8 as the windows show them.

namespace mz::encoding_texts {

inline constexpr char kMenu[] = "文字编码";
inline constexpr char kDialogCaption[] = "文字编码";
// The menu's entries, in the order of kEncodingChoices (core/text/encoding.h).
inline constexpr const char* kChoiceCaptions[] = {
    "自动", "GBK", "GB18030", "UTF-8", "Big5（含HKSCS）", "UTF-16 LE", "UTF-16 BE",
};
inline constexpr char kReading[] = "正在读取……";
inline constexpr char kPreviewIn[] = "按 %1 读取，小说开头是这样的：";       // %1 the encoding
inline constexpr char kPreviewAuto[] = "自动识别为 %1，小说开头是这样的：";  // %1 the encoding
inline constexpr char kApplyHint[] = "按“确定”用这种编码重新读取小说并分页。";
inline constexpr char kOk[] = "确定";
inline constexpr char kCancel[] = "取消";
// The status bar's note on a file of mixed encodings: %1 the encoding, %2 the bytes.
inline constexpr char kUnreadableNote[] = "按 %1 读取，%2 字节无法识别";
inline constexpr char kUnreadableTip[] =
    "这部小说里有 %2 字节不能按 %1 读取（文件中混有其他编码的文字），显示为乱码。"
    "可在“查看”菜单的“文字编码”中选择别的编码。";

}  // namespace mz::encoding_texts
