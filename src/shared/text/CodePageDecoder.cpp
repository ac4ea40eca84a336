#include "shared/text/CodePageDecoder.h"

#include <cerrno>
#include <iconv.h>

namespace scv {

namespace {

const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);
constexpr char Replacement[] = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

} // namespace

std::unique_ptr<CodePageDecoder> CodePageDecoder::create(const QByteArray& name) {
    if (name.isEmpty())
        return nullptr;
    const iconv_t converter = iconv_open("UTF-8", name.constData());
    if (converter == NoConverter)
        return nullptr;
    return std::unique_ptr<CodePageDecoder>(new CodePageDecoder(name, converter));
}

CodePageDecoder::CodePageDecoder(const QByteArray& name, void* converter)
    : m_name(name), m_converter(converter) {}

CodePageDecoder::~CodePageDecoder() {
    iconv_close(static_cast<iconv_t>(m_converter));
}

QByteArray CodePageDecoder::toUtf8(QByteArrayView bytes) const {
    const iconv_t converter = static_cast<iconv_t>(m_converter);
    iconv(converter, nullptr, nullptr, nullptr, nullptr); // a fresh state for each text
    QByteArray out(bytes.size() * 3 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    qsizetype written = 0;
    const auto convert = [&](char** from, size_t* fromLeft) {
        for (;;) {
            char* to = out.data() + written;
            size_t toLeft = size_t(out.size() - written);
            const size_t result = iconv(converter, from, fromLeft, &to, &toLeft);
            written = to - out.data();
            if (result != size_t(-1))
                return true;
            if (errno != E2BIG)
                return false;
            out.resize(out.size() * 2);
        }
    };
    while (!convert(&in, &inLeft)) {
        // A byte the code page does not define, or a character cut off at the end: one
        // replacement for the byte, and on after it.
        if (out.size() - written < qsizetype(sizeof Replacement))
            out.resize(out.size() * 2);
        for (const char c : QByteArrayView(Replacement))
            out[written++] = c;
        ++in;
        --inLeft;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    convert(nullptr, nullptr); // what a stateful code page still holds
    out.truncate(written);
    return out;
}

QString CodePageDecoder::decode(QByteArrayView bytes) const {
    return QString::fromUtf8(toUtf8(bytes));
}

} // namespace scv
