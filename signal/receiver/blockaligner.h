#ifndef BLOCKALIGNER_H
#define BLOCKALIGNER_H

#include <algorithm>
#include <vector>

// Feeds a filter that takes whole blocks of samples (a decimator, a rational
// resampler) from runs of any length: the samples short of a whole block
// wait for the next run, so that the filter sees one unbroken stream and
// gives the same output however the input is cut.
template <typename Sample> class BlockAligner
{
public:
    explicit BlockAligner(unsigned int blockSize)
        : blockSize(blockSize)
        , waiting(blockSize)
        , waitingCount(0)
    {
    }

    // The most blocks a run of count samples can complete.
    unsigned int MostBlocks(int count) const
    {
        return (blockSize - 1 + static_cast<unsigned int>(std::max(count, 0))) / blockSize;
    }

    // Calls execute(first, blocks) on whole blocks in order, at most twice:
    // the block completed from the waiting samples, then the run's own.
    template <typename Execute> void Feed(const Sample* samples, int count, Execute execute)
    {
        if (count <= 0)
            return;
        unsigned int left = static_cast<unsigned int>(count);
        if (waitingCount > 0) {
            const unsigned int taken = std::min(left, blockSize - waitingCount);
            std::copy(samples, samples + taken, waiting.begin() + waitingCount);
            waitingCount += taken;
            samples += taken;
            left -= taken;
            if (waitingCount < blockSize)
                return;
            execute(waiting.data(), 1u);
            waitingCount = 0;
        }
        const unsigned int blocks = left / blockSize;
        if (blocks > 0)
            execute(samples, blocks);
        waitingCount = left - blocks * blockSize;
        std::copy(samples + blocks * blockSize, samples + left, waiting.begin());
    }

private:
    unsigned int blockSize;
    std::vector<Sample> waiting;
    unsigned int waitingCount;
};

#endif
