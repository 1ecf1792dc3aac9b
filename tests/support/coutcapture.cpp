/*
 * Redirects a given stream into an internal string buffer for the object's lifetime, then restores
 * the stream's own buffer.
 */
#include "support/coutcapture.h"

CoutCapture::CoutCapture(std::ostream& stream)
    : stream(stream)
    , original(stream.rdbuf(captured.rdbuf()))
{
}

CoutCapture::~CoutCapture()
{
    stream.rdbuf(original);
}

std::string CoutCapture::Text() const
{
    return captured.str();
}
