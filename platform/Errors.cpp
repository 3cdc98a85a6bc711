/*
 * Gives each kind of IoError its fixed user message, from an errno value or a named case, and
 * attaches the failing file's name to an error's text at most once.
 */
#include "platform/Errors.h"

#include <cerrno>

namespace platform {

IoError IoError::withFile(const std::filesystem::path& file) const {
    // Only the first file named is kept: a failure that already carries one comes back unchanged.
    if (!file_.empty()) return *this;
    IoError named(code_, cause_ + "\n" + file.string());
    // The constructor stored the full message as the cause, so the bare cause is put back.
    named.cause_ = cause_;
    named.file_ = file;
    return named;
}

IoError IoError::fromErrno(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // over the file-size limit: for the user, as full as a full disk
            return IoError(err, "ディスクがいっぱいです");
        case ENOENT:
        case ENOTDIR:
            return IoError(err, "ファイルが見つかりません");
        case EACCES:
        case EPERM:
        case EROFS:
            return IoError(err, "ファイルへのアクセスが拒否されました");
        case EEXIST:
            return IoError(err, "同じ名前のファイルまたはフォルダーが既にあります");
        default:
            return IoError(err, "I/O エラー (" + std::to_string(err) + ")");
    }
}

IoError IoError::pastEnd() {
    // Code 0, not an errno, marks a read past the end.
    return IoError(0, "ファイルの末尾以降を読み込みました");
}

IoError IoError::notRegularFile() {
    return IoError(EINVAL, "通常のファイルではありません");
}

IoError IoError::danglingLink() {
    return IoError(ENOENT, "リンク先のファイルが見つかりません");
}

IoError IoError::foreignFile() {
    return IoError(EPERM, "他のユーザーのファイルのため置き換えられません");
}

IoError IoError::unlockable(int err) {
    return IoError(err, "ファイルをロックできません");
}

IoError namingFile(const IoError& e, const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    // An empty file name is found at position 0, so the error then comes back unchanged.
    if (std::string(e.what()).find(name) != std::string::npos) return e;
    return e.withFile(name);
}

}  // namespace platform
