/*
 * Converts the show's float audio to a 16-bit PCM WAV file, kept open between calls. Open
 * truncates the file and writes a 44-byte header whose sizes are zero, each Write appends
 * converted samples and adds to dataBytes, and Close seeks back to write the header again with the
 * final size. The calls must come in that order, since the size fields are only right once Close
 * has run.
 */
#include "tools/capture/wavfilesink.h"

#include "signal/samplesource.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// 12 bytes of RIFF/WAVE, 24 of the fmt chunk and 8 of the data chunk header.
const int headerBytes = 44;
const int bytesPerSample = 2;

void Put32(QByteArray& bytes, quint32 value)
{
    char little[4];
    qToLittleEndian(value, little);
    bytes.append(little, 4);
}

void Put16(QByteArray& bytes, quint16 value)
{
    char little[2];
    qToLittleEndian(value, little);
    bytes.append(little, 2);
}

}

WavFileSink::WavFileSink(const QString& path)
    : file(path)
{
}

bool WavFileSink::WriteHeader(quint32 bytes, QString* error)
{
    const quint32 frameBytes = SampleSource::channels * bytesPerSample;
    QByteArray header;
    header.append("RIFF");
    // The RIFF size counts everything after its own 8 bytes: 36 plus the data.
    Put32(header, headerBytes - 8 + bytes);
    header.append("WAVEfmt ");
    Put32(header, 16);
    Put16(header, 1); // PCM
    Put16(header, SampleSource::channels);
    Put32(header, SampleSource::sampleRate);
    // Byte rate: samples per second times the bytes of one frame of all channels.
    Put32(header, SampleSource::sampleRate * frameBytes);
    Put16(header, quint16(frameBytes));
    Put16(header, bytesPerSample * 8);
    header.append("data");
    Put32(header, bytes);
    // Seeking to 0 lets Close overwrite the placeholder Open wrote.
    if (!file.seek(0) || file.write(header) != headerBytes) {
        *error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

bool WavFileSink::Open(QString* error)
{
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return WriteHeader(0, error);
}

bool WavFileSink::Write(const float* interleaved, int frames, QString* error)
{
    const int samples = frames * SampleSource::channels;
    // The RIFF size field holds 36 plus the data in 32 bits; the sum is taken in 64 bits so it
    // cannot wrap before the test.
    if (quint64(dataBytes) + quint64(samples) * bytesPerSample
        > std::numeric_limits<quint32>::max() - headerBytes) {
        *error = QStringLiteral("%1 would pass the 4 GB a WAV file can hold").arg(file.fileName());
        return false;
    }
    std::vector<qint16> pcm(static_cast<size_t>(samples));
    for (int sample = 0; sample < samples; ++sample)
        pcm[size_t(sample)]
            = qToLittleEndian(qint16(std::lrint(std::clamp(interleaved[sample], -1.0f, 1.0f) * 32767.0f)));
    const qint64 bytes = qint64(samples) * bytesPerSample;
    if (file.write(reinterpret_cast<const char*>(pcm.data()), bytes) != bytes) {
        *error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    dataBytes += quint32(bytes);
    return true;
}

bool WavFileSink::Close(QString* error)
{
    if (!WriteHeader(dataBytes, error))
        return false;
    // Closing flushes buffered data, so a failed write may only show in the error afterwards.
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}
