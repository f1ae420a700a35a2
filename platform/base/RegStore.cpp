/*
 * Keeps a tree of keys and typed values for the user and one for the machine, each in a text file.
 * Reads go through Impl::current(), which parses the file again only when its stamp differs from
 * the cached one. Writes go through Impl::change(), which locks, parses the file afresh, applies
 * an operation to that tree and replaces the file whole, so that changes by other processes are
 * not lost. Both run inside Impl::locked(), which holds the mutex over trees, stamps and warnings
 * and hands the warnings on after letting go of it.
 */
#include "RegStore.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DurableFile.h"
#include "FileLock.h"
#include "Folders.h"
#include "Notify.h"
#include "Utf.h"
#include "UtfInternal.h"

// The file holds one section per key and one line per value:
//
//   [Software\Jorvang\ZozoSkimra\L\Fil]
//   "Siste"=sz:"C:\\data\\Å.sos"
//   "Antall"=dword:0000002a
//   "Stor"=qword:0000000100000000
//   "Data"=hex:01,02,ff
//   "Tegn"=bytes:"\xc5se"
//
// Texts are UTF-8. In quoted texts \\ \" \n \r \t and \xHH escape a byte; in
// key paths %HH does, and '\' separates keys. Any byte that is not printable
// UTF-8 is escaped, so that the file reads back byte for byte; a UTF-16 text
// that holds a lone surrogate is kept through its 3-byte encoding.

namespace fs = std::filesystem;

namespace plat {

namespace {

// Case folding of key and value names: ASCII, Latin-1 and Latin Extended-A,
// which hold the Nordic letters. Our own table, whatever the locale says.
char16_t foldChar(char16_t c) {
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
    // These capitals lie 0x20 below their small letters, so Å (0xC5) becomes å (0xE5). 0xD7 is the
    // multiplication sign and has no case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return char16_t(c + 0x20);
    // Within these ranges capital and small letters alternate. The gaps are characters that do not
    // pair this way: dotted and dotless i (0x130, 0x131), 0x138 and 0x149.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return char16_t(c | 1);  // upper case even, lower case odd
    // Here the pairs start at an odd code, so 0x139 becomes 0x13A. Setting the low bit instead
    // would turn 0x13A into 0x13B, a letter of the next pair.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return c & 1 ? char16_t(c + 1) : c;  // upper case odd
    if (c == 0x178)
        return 0xFF;
    return c;
}

// Gives the form under which subkeys are stored. Units are folded one for one with foldChar(), as
// in sameName(), so the two agree on which names are equal.
std::u16string fold(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out)
        c = foldChar(c);
    return out;
}

bool sameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldChar(a[i]) != foldChar(b[i]))
            return false;
    return true;
}

// Empty parts are dropped, so "A\B", "\A\B" and "A\\B" name the same key, and an empty path gives
// no parts, which findKey() and makeKey() take as the root. No part can hold a backslash, which
// matters to headerName(): it does not escape one.
std::vector<std::u16string> splitPath(std::u16string_view path) {
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(u'\\', start);
        if (end == std::u16string_view::npos)
            end = path.size();
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

struct Key {
    std::u16string name;
    std::vector<std::pair<std::u16string, RegValue>> values;  // in the order first written
    std::map<std::u16string, std::unique_ptr<Key>> subkeys;    // by folded name

    Key* child(std::u16string_view n) const {
        auto it = subkeys.find(fold(n));
        return it == subkeys.end() ? nullptr : it->second.get();
    }
    Key& childOrNew(const std::u16string& n) {
        // A new key takes the spelling it is first asked for with; later spellings that differ
        // only in case find it and leave the name alone.
        auto& slot = subkeys[fold(n)];
        if (!slot) {
            slot = std::make_unique<Key>();
            slot->name = n;
        }
        return *slot;
    }
    RegValue* value(std::u16string_view n) {
        for (auto& [name, v] : values)
            if (sameName(name, n))
                return &v;
        return nullptr;
    }
};

Key* findKey(Key& root, const std::vector<std::u16string>& parts) {
    Key* k = &root;
    for (const auto& p : parts)
        if (!(k = k->child(p)))
            return nullptr;
    return k;
}

// Creates what is missing on the way down, so code that only wants to look must use findKey().
Key& makeKey(Key& root, const std::vector<std::u16string>& parts) {
    Key* k = &root;
    for (const auto& p : parts)
        k = &k->childOrNew(p);
    return *k;
}

// ---- writing ----

constexpr char kHex[] = "0123456789abcdef";

void appendHexByte(std::string& out, unsigned char c) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Bytes as a quoted text. With utf8, printable UTF-8 sequences stay as they are;
// without, every byte above 0x7e is escaped (8-bit texts).
std::string quote(std::string_view bytes, bool utf8) {
    std::string out = "\"";
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Line breaks must not stay raw: parse() cuts the file at each '\n' before it looks at
        // quotes.
        switch (c) {
        case '\\': out += "\\\\"; ++i; continue;
        case '"': out += "\\\""; ++i; continue;
        case '\n': out += "\\n"; ++i; continue;
        case '\r': out += "\\r"; ++i; continue;
        case '\t': out += "\\t"; ++i; continue;
        default: break;
        }
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (utf8 && c >= 0x80) {
            // Code points 0x80 to 0x9F are control characters and are escaped even when well
            // formed: U+0085 becomes \xc2\x85. A byte that starts no valid sequence is escaped
            // alone, and the scan resumes at the next byte.
            const detail::Utf8Step s = detail::decodeUtf8Step(bytes, i, false);
            if (s.valid && s.codePoint >= 0xA0) {
                out.append(bytes.substr(i, s.length));
                i += s.length;
                continue;
            }
        }
        out += "\\x";
        appendHexByte(out, c);
        ++i;
    }
    out += '"';
    return out;
}

// One key name within a section header.
std::string headerName(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // '%' has to be escaped itself, as %25, or parseHeader() would read the two characters
        // after it as a byte.
        if (c >= 0x20 && c < 0x7F && c != '%') {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c >= 0x80) {
            const detail::Utf8Step s = detail::decodeUtf8Step(bytes, i, false);
            if (s.valid && s.codePoint >= 0xA0) {
                out.append(bytes.substr(i, s.length));
                i += s.length;
                continue;
            }
        }
        out += '%';
        appendHexByte(out, c);
        ++i;
    }
    return out;
}

std::string wtf8(std::u16string_view s) { return detail::encodeUtf8(s, true); }

// Fills the digits from the right, so 42 with 8 digits gives 0000002a. Bits that do not fit in the
// digits are dropped, hence 8 for 32 bits and 16 for 64.
std::string hexNumber(uint64_t v, int digits) {
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4)
        out[static_cast<std::size_t>(i)] = kHex[v & 15];
    return out;
}

std::string valueLine(const std::u16string& name, const RegValue& value) {
    std::string line = quote(wtf8(name), true) + "=";
    switch (value.type()) {
    case RegType::Binary: {
        line += "hex:";
        const auto& b = std::get<std::vector<uint8_t>>(value.data);
        for (std::size_t i = 0; i < b.size(); ++i) {
            if (i)
                line += ',';
            appendHexByte(line, b[i]);
        }
        break;
    }
    case RegType::Dword: line += "dword:" + hexNumber(std::get<uint32_t>(value.data), 8); break;
    case RegType::Qword: line += "qword:" + hexNumber(std::get<uint64_t>(value.data), 16); break;
    case RegType::String: line += "sz:" + quote(wtf8(std::get<std::u16string>(value.data)), true); break;
    case RegType::Bytes: line += "bytes:" + quote(std::get<std::string>(value.data), false); break;
    }
    return line + "\n";
}

// Writes a key before its subkeys, which follow in the order of their folded names. header is the
// escaped path so far; for the root it is empty, and the root's own values stand under "[]".
void writeKey(std::string& out, const Key& key, const std::string& header, bool isRoot) {
    // Keys on the way to others need no section of their own.
    if (!key.values.empty() || (key.subkeys.empty() && !isRoot)) {
        // A key with neither values nor subkeys would vanish without its empty section. Other keys
        // without values come back when parseHeader() makes the path to their subkeys.
        out += "\n[" + header + "]\n";
        for (const auto& [name, value] : key.values)
            out += valueLine(name, value);
    }
    for (const auto& [folded, child] : key.subkeys) {
        std::string h = header;
        if (!isRoot)
            h += '\\';
        h += headerName(wtf8(child->name));
        writeKey(out, *child, h, false);
    }
}

std::string serialize(const Key& root, bool user) {
    std::string out = user ? "; ZozoSkimra settings of the user.\n"
                           : "; ZozoSkimra settings of the machine.\n";
    out += "; Texts are UTF-8 with \\\\ \\\" \\n \\r \\t \\xHH escapes; %HH in key names.\n";
    writeKey(out, root, "", true);
    return out;
}

// ---- reading ----

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool hexByte(std::string_view s, std::size_t at, unsigned char& out) {
    if (at + 2 > s.size())
        return false;
    const int hi = hexDigit(s[at]), lo = hexDigit(s[at + 1]);
    if (hi < 0 || lo < 0)
        return false;
    out = static_cast<unsigned char>(hi * 16 + lo);
    return true;
}

// A quoted text at s[pos] ('"'); pos moves past its end.
bool unquote(std::string_view s, std::size_t& pos, std::string& out) {
    if (pos >= s.size() || s[pos] != '"')
        return false;
    // On success pos is left just after the closing quote, so that callers can check what follows.
    // out is added to, not cleared, and after a failure holds the part read so far.
    for (++pos; pos < s.size(); ++pos) {
        const char c = s[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++pos >= s.size())
            return false;
        switch (s[pos]) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
            unsigned char b;
            if (!hexByte(s, pos + 1, b))
                return false;
            out += static_cast<char>(b);
            // Stops on the second digit; the loop's own step moves past it.
            pos += 2;
            break;
        }
        default: return false;
        }
    }
    return false;
}

// Takes 1 to 8 digits for 32 bits and 1 to 16 for 64, in capital or small letters, so a value
// typed by hand may leave out leading zeros. The check on the end pointer refuses trailing
// characters.
template <class T>
bool hexValue(std::string_view s, T& out) {
    if (s.empty() || s.size() > sizeof(T) * 2)
        return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parseValue(std::string_view data, std::string_view type, RegValue& out) {
    if (type == "dword") {
        uint32_t v;
        if (!hexValue(data, v))
            return false;
        out = RegValue::dword(v);
    } else if (type == "qword") {
        uint64_t v;
        if (!hexValue(data, v))
            return false;
        out = RegValue::qword(v);
    } else if (type == "hex") {
        std::vector<uint8_t> bytes;
        // Each byte takes three characters with its comma: in "01,02,ff" the bytes start at 0, 3
        // and 6. The last has no comma, so that is checked only where a third character exists.
        for (std::size_t i = 0; i < data.size(); i += 3) {
            unsigned char b;
            if (!hexByte(data, i, b) || (i + 2 < data.size() && data[i + 2] != ','))
                return false;
            bytes.push_back(b);
        }
        // The loop lets "01," through, because its step of 3 lands exactly on the end.
        if (!data.empty() && data.back() == ',')
            return false;
        out = RegValue::binary(std::move(bytes));
    } else if (type == "sz" || type == "bytes") {
        std::size_t pos = 0;
        std::string text;
        if (!unquote(data, pos, text) || pos != data.size())
            return false;
        if (type == "sz")
            out = RegValue::string(detail::decodeUtf8(text, true));
        else
            out = RegValue::bytes(std::move(text));
    } else {
        return false;
    }
    return true;
}

std::string_view trimRight(std::string_view s) {
    // '\r' goes too, so that a file saved with CRLF line ends reads the same.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

bool parseHeader(std::string_view line, Key& root, Key*& current) {
    if (line.size() < 2 || line.back() != ']')
        return false;
    const std::string_view inner = line.substr(1, line.size() - 2);
    // The bytes are gathered first and decoded as a whole, since one character may be spread over
    // several %HH.
    std::string bytes;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] != '%') {
            bytes += inner[i];
            continue;
        }
        unsigned char b;
        if (!hexByte(inner, i + 1, b))
            return false;
        bytes += static_cast<char>(b);
        i += 2;
    }
    // Headers that differ only in case, or that repeat, lead to the same key, so their values are
    // merged.
    current = &makeKey(root, splitPath(detail::decodeUtf8(bytes, true)));
    return true;
}

bool parseValueLine(std::string_view line, Key* current) {
    if (!current)
        return false;
    std::size_t pos = 0;
    std::string name;
    // The name is unquoted before anything is searched for, so an '=' or ':' inside it does no
    // harm.
    if (!unquote(line, pos, name) || pos >= line.size() || line[pos] != '=')
        return false;
    const std::string_view rest = line.substr(pos + 1);
    const auto colon = rest.find(':');
    if (colon == std::string_view::npos)
        return false;
    RegValue value;
    if (!parseValue(rest.substr(colon + 1), rest.substr(0, colon), value))
        return false;
    std::u16string n = detail::decodeUtf8(name, true);
    // A name that occurs twice keeps its first place and spelling and takes the last value.
    if (RegValue* existing = current->value(n))
        *existing = std::move(value);
    else
        current->values.emplace_back(std::move(n), std::move(value));
    return true;
}

struct Parsed {
    Key tree;
    int badLines = 0;
    int firstBadLine = 0;
};

// A line that cannot be read is counted and skipped, and the rest is kept. After a bad header its
// value lines count too: in a file with no other errors, a broken header over three values gives
// four bad lines, and firstBadLine is that of the header.
Parsed parse(std::string_view text) {
    Parsed p;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    Key* current = nullptr;
    int lineNo = 0;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++lineNo;
        line = trimLeft(trimRight(line));
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        bool ok;
        if (line.front() == '[') {
            ok = parseHeader(line, p.tree, current);
            if (!ok)
                current = nullptr;  // its values have no key to go to
        } else {
            ok = parseValueLine(line, current);
        }
        if (!ok && p.badLines++ == 0)
            p.firstBadLine = lineNo;
    }
    return p;
}

// ---- files ----

struct Stamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long mtimeSec = 0, mtimeNsec = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const struct stat& st) {
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

std::u16string u16(const std::string& s) { return fromUtf8(s); }
std::u16string u16(const fs::path& p) { return fromUtf8(p.string()); }

std::u16string errorText(int err) { return u16(std::generic_category().message(err)); }

// Closes the descriptor when it goes out of scope; for the lock file in change() that is also what
// gives up the lock.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads the whole file. False with errno set when it exists but cannot be
// read; a missing file reads as empty.
bool readFile(const fs::path& path, std::string& text, Stamp& stamp) {
    text.clear();
    stamp = {};
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ENOENT;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        return false;
    // Taken from the open descriptor, not the path, so it describes the very file the bytes come
    // from even if the path is replaced meanwhile.
    stamp = stampOf(st);
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
}

} // namespace

// The methods expect the mutex to be held, and only locked() takes it itself. The constructor may
// call setPaths() without it, as no other thread has the object yet.
struct RegStore::Impl {
    // tree and stamp are set together, so that the stamp tells which state of the file the tree
    // holds. loaded tells a file not yet read from one found missing, since both have an empty
    // stamp.
    struct File {
        fs::path path;
        bool writable = false;
        Key tree;
        Stamp stamp;
        bool loaded = false;
    };

    std::mutex mutex;
    File user, machine;
    std::set<fs::path> warned;                  // files reported once
    std::vector<std::u16string> pending;        // warnings to give outside the lock

    void setPaths() {
        // A non-empty ZS_REGISTRY_DIR moves both files to one folder. It is read again on each
        // call, so reload() picks up a change.
        if (const char* dir = std::getenv("ZS_REGISTRY_DIR"); dir && *dir) {
            user.path = fs::path(dir) / "user.reg";
            machine.path = fs::path(dir) / "machine.reg";
        } else {
            user.path = configFolder() / "user.reg";
            machine.path = "/etc/xdg/ZozoSkimra/machine.reg";
        }
        user.writable = true;
        machine.writable = false;
        for (File* f : {&user, &machine}) {
            f->tree = Key{};
            f->stamp = {};
            f->loaded = false;
        }
    }

    File& file(RegRoot root) { return root == RegRoot::CurrentUser ? user : machine; }

    // insert() tells whether the path is new, so a file gets one warning from here, for whichever
    // problem comes first. The text only joins pending; locked() delivers it.
    void warnOnce(const File& f, std::u16string text) {
        if (warned.insert(f.path).second)
            pending.push_back(std::move(text));
    }

    // Reads and parses the file; false when it exists but cannot be read.
    bool load(const File& f, Parsed& parsed, Stamp& stamp) {
        std::string text;
        if (!readFile(f.path, text, stamp)) {
            warnOnce(f, u"Innstillingsfilen " + u16(f.path) + u" kan ikke leses: " + errorText(errno));
            return false;
        }
        parsed = parse(text);
        if (parsed.badLines > 0) {
            std::u16string msg = u16(std::to_string(parsed.badLines)) +
                                 u" linje(r) i innstillingsfilen " + u16(f.path) +
                                 u" kan ikke leses og er hoppet over (den første er linje " +
                                 u16(std::to_string(parsed.firstBadLine)) + u").";
            if (f.writable)
                msg += u" En kopi av filen tas vare på som " + u16(f.path) +
                       u".corrupt neste gang innstillingene lagres.";
            warnOnce(f, std::move(msg));
        }
        return true;
    }

    // The cached tree, read again when another writer replaced the file.
    Key& current(RegRoot root) {
        File& f = file(root);
        struct stat st;
        // One stat per read is the price of noticing other writers. A missing file gives the empty
        // stamp, which equals the one kept from an earlier read of a missing file, so that is not
        // tried again each time.
        const Stamp now = ::stat(f.path.c_str(), &st) == 0 ? stampOf(st) : Stamp{};
        if (f.loaded && now == f.stamp)
            return f.tree;
        Parsed parsed;
        Stamp stamp;
        if (load(f, parsed, stamp))
            f.tree = std::move(parsed.tree);
        else
            f.tree = Key{};
        // The stamp comes from the read itself, not from the stat above: if the file was replaced
        // in between, this is the one that fits the tree. A file that cannot be read leaves an
        // empty tree, so readers find no keys in it.
        f.stamp = stamp;
        f.loaded = true;
        return f.tree;
    }

    // What an operation did to the tree: Changed leads to a save, Unchanged reports success
    // without one, and Failed reports failure without one.
    enum class Outcome { Failed, Unchanged, Changed };

    // Applies a change to the file under its lock: read, change, write a
    // temporary file, sync, rename.
    template <class Op>
    bool change(RegRoot root, Op op) {
        File& f = file(root);
        // No warning is left here; the caller sees just false, and setValues() makes its own text
        // for this case.
        if (!f.writable)
            return false;
        // Unlike warnOnce(), this reports a failed save every time, since each one loses a change.
        const auto fail = [&](const std::u16string& what, int err) {
            pending.push_back(u"Innstillingsfilen " + u16(f.path) + u" kan ikke lagres: " + what + u" (" +
                              errorText(err) + u")");
            return false;
        };
        const fs::path folder = f.path.parent_path();
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec)
            return fail(u"mappen dens kan ikke lages", ec.value());

        // The lock is on a file of its own because the settings file is replaced by a rename. A
        // lock on that would stay with the old file, and a second writer could lock the new one at
        // the same time.
        const fs::path lockPath = fs::path(f.path) += ".lock";
        Fd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        if (lock.get() < 0)
            return fail(u16(lockPath) + u" kan ikke åpnes", errno);
        // Writers hold the lock for one small write; ten seconds means a stuck one.
        if (!lockFile(lock.get(), LockKind::Exclusive, 400, 25))
            return fail(u"et annet program holder den låst", EWOULDBLOCK);

        // A rename needs rights on the folder, not on the file it replaces, so the owner's write
        // bit has to be checked here for a write-protected file to stay as it is.
        if (struct stat st; ::stat(f.path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR))
            return fail(u"filen er skrivebeskyttet", EACCES);

        Parsed parsed;
        Stamp stamp;
        if (!load(f, parsed, stamp))
            return false;  // never overwrite what could not be read
        // The operation works on the tree just parsed under the lock, not on the cached one, which
        // may lack another process's last write.
        const Outcome outcome = op(parsed.tree);
        if (outcome == Outcome::Changed) {
            // serialize() writes only what was parsed, so the skipped lines would be gone after
            // the save; the copy is made while the old file is still in place.
            if (parsed.badLines > 0)
                fs::copy_file(f.path, fs::path(f.path) += ".corrupt",
                              fs::copy_options::overwrite_existing, ec);
            const std::string text = serialize(parsed.tree, root == RegRoot::CurrentUser);
            DurableFile out;
            if (!out.open(f.path, ec, 0600))
                return fail(u"en midlertidig fil kan ikke lages", ec.value());
            struct stat st;
            if (!out.write(text, ec) || !out.flush(ec))
                return fail(u"den kan ikke skrives", ec.value());
            // Taken while the new file is open, before it gets its final name. The rename keeps
            // inode, size and modification time, so the next current() finds an equal stamp and
            // does not parse what was just written.
            if (::fstat(out.descriptor(), &st) != 0)
                return fail(u"den kan ikke skrives", errno);
            if (!out.commit(ec))
                return fail(u"den kan ikke skrives", ec.value());
            stamp = stampOf(st);
        }
        // Reached only when this tree matches the file; the failed saves above return earlier and
        // leave the cache as it was.
        f.tree = std::move(parsed.tree);
        f.stamp = stamp;
        f.loaded = true;
        return outcome != Outcome::Failed;
    }

    // Runs fn under the lock, then gives the warnings it left (into
    // captured instead of boxes when it is given).
    template <class Fn>
    auto locked(Fn fn, std::u16string* captured = nullptr) {
        std::unique_lock lock(mutex);
        auto result = fn();
        std::vector<std::u16string> warnings = std::move(pending);
        pending.clear();
        // notify() may run a hook that reads settings on this thread, or that waits for a thread
        // doing so. The mutex is not recursive, so holding it here would hang.
        lock.unlock();
        if (captured) {
            captured->clear();
            for (const auto& text : warnings)
                *captured += (captured->empty() ? u"" : u"\n") + text;
            return result;
        }
        for (const auto& text : warnings) {
            NotifyRequest r;
            r.kind = NotifyKind::Warning;
            r.text = text;
            notify(r);
        }
        return result;
    }
};

RegStore& RegStore::instance() {
    static RegStore store;
    return store;
}

RegStore::RegStore() : impl_(new Impl) { impl_->setPaths(); }

RegStore::~RegStore() { delete impl_; }

void RegStore::reload() {
    std::lock_guard lock(impl_->mutex);
    impl_->setPaths();
}

bool RegStore::keyExists(RegRoot root, std::u16string_view path) const {
    return impl_->locked([&] {
        Key& tree = impl_->current(root);
        return findKey(tree, splitPath(path)) != nullptr;
    });
}

bool RegStore::createKey(RegRoot root, std::u16string_view path) {
    const auto parts = splitPath(path);
    return impl_->locked([&] {
        return impl_->change(root, [&](Key& tree) {
            // Asked first, since makeKey() does not tell whether it created anything, and a key
            // that is there already needs no save.
            if (findKey(tree, parts))
                return Impl::Outcome::Unchanged;
            makeKey(tree, parts);
            return Impl::Outcome::Changed;
        });
    });
}

bool RegStore::deleteKey(RegRoot root, std::u16string_view path) {
    const auto parts = splitPath(path);
    if (parts.empty())
        return false;  // not the root itself
    return impl_->locked([&] {
        return impl_->change(root, [&](Key& tree) {
            // The key is erased from its parent's map with everything below it; a missing key
            // makes the call answer false. A parent left with neither values nor subkeys stays, as
            // an empty section.
            Key* parent = findKey(tree, {parts.begin(), parts.end() - 1});
            if (!parent || !parent->subkeys.erase(fold(parts.back())))
                return Impl::Outcome::Failed;
            return Impl::Outcome::Changed;
        });
    });
}

std::optional<RegValue> RegStore::getValue(RegRoot root, std::u16string_view path,
                                           std::u16string_view name) const {
    return impl_->locked([&]() -> std::optional<RegValue> {
        Key& tree = impl_->current(root);
        Key* key = findKey(tree, splitPath(path));
        if (!key)
            return std::nullopt;
        // Returned as a copy, since a pointer into the tree would not outlive the next load.
        if (const RegValue* v = key->value(name))
            return *v;
        return std::nullopt;
    });
}

bool RegStore::setValue(RegRoot root, std::u16string_view path, std::u16string_view name,
                        const RegValue& value) {
    const auto parts = splitPath(path);
    return impl_->locked([&] {
        return impl_->change(root, [&](Key& tree) {
            // makeKey() may add keys before the comparison, but a key just made has no values, so
            // Unchanged is returned only when nothing was added.
            Key& key = makeKey(tree, parts);
            if (RegValue* existing = key.value(name)) {
                if (*existing == value)
                    return Impl::Outcome::Unchanged;
                *existing = value;
            } else {
                key.values.emplace_back(std::u16string(name), value);
            }
            return Impl::Outcome::Changed;
        });
    });
}

bool RegStore::deleteValue(RegRoot root, std::u16string_view path, std::u16string_view name) {
    const auto parts = splitPath(path);
    return impl_->locked([&] {
        return impl_->change(root, [&](Key& tree) {
            Key* key = findKey(tree, parts);
            if (!key)
                return Impl::Outcome::Failed;
            // Removing the last value leaves the key itself in place.
            const auto n = std::erase_if(key->values,
                                         [&](const auto& v) { return sameName(v.first, name); });
            return n ? Impl::Outcome::Changed : Impl::Outcome::Failed;
        });
    });
}

bool RegStore::setValues(RegRoot root, const std::vector<RegWrite>& writes, std::u16string* error) {
    const bool ok = impl_->locked(
        [&] {
            return impl_->change(root, [&](Key& tree) {
                bool changed = false;
                // The writes go into one tree and one save, so either all of them reach the file
                // or none. When a name occurs twice in a key, the later write wins.
                for (const RegWrite& w : writes) {
                    Key& key = makeKey(tree, splitPath(w.path));
                    if (RegValue* existing = key.value(w.name)) {
                        if (*existing == w.value)
                            continue;
                        *existing = w.value;
                    } else {
                        key.values.emplace_back(w.name, w.value);
                    }
                    changed = true;
                }
                return changed ? Impl::Outcome::Changed : Impl::Outcome::Unchanged;
            });
        },
        error);
    // The text can still be empty: the machine file fails without a warning, and a file that
    // cannot be read is reported only once. locked() has released the mutex, so it is taken again
    // to read the path.
    if (!ok && error && error->empty()) {
        std::lock_guard lock(impl_->mutex);
        *error = u"Innstillingsfilen " + u16(impl_->file(root).path) + u" kan ikke lagres" +
                 (impl_->file(root).writable ? u"" : u": den er skrivebeskyttet");
    }
    return ok;
}

std::vector<std::u16string> RegStore::subKeys(RegRoot root, std::u16string_view path) const {
    return impl_->locked([&] {
        std::vector<std::u16string> names;
        Key& tree = impl_->current(root);
        // Names come in the order of their folded form but in their own spelling. An unknown key
        // gives an empty list, the same as a key without subkeys.
        if (const Key* key = findKey(tree, splitPath(path)))
            for (const auto& [folded, child] : key->subkeys)
                names.push_back(child->name);
        return names;
    });
}

std::vector<std::u16string> RegStore::valueNames(RegRoot root, std::u16string_view path) const {
    return impl_->locked([&] {
        std::vector<std::u16string> names;
        Key& tree = impl_->current(root);
        // The order is that in which the values were first written, not sorted as in subKeys().
        if (const Key* key = findKey(tree, splitPath(path)))
            for (const auto& [name, value] : key->values)
                names.push_back(name);
        return names;
    });
}

} // namespace plat
