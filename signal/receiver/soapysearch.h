#ifndef SOAPYSEARCH_H
#define SOAPYSEARCH_H

#include <SoapySDR/Types.hpp>

#include <atomic>
#include <string>
#include <sys/types.h>

// The search for a receiver (SoapyDevice::Find) in a short-lived process of
// its own: SoapySDR's modules load there and print to standard error as they
// please, with the child's standard error and output going nowhere, while the
// show's own standard error stays untouched. The child is a copy of the
// process as it is when the search starts: start it before the process runs
// threads of its own.
class SoapySearch
{
public:
    SoapySearch();
    // Ends a search that was not waited for.
    ~SoapySearch();
    SoapySearch(const SoapySearch&) = delete;
    SoapySearch& operator=(const SoapySearch&) = delete;

    // Waits for the search to end, at most 10 s, or until stop is set:
    // whether it found a receiver, with its arguments and rate. Where it
    // found none, why says why when there is something to say (a receiver
    // that would not open, a search that did not end or did not run). Once
    // only.
    bool Wait(SoapySDR::Kwargs* found, double* sampleRate, std::string* why, const std::atomic<bool>& stop);

private:
    pid_t child;
    int results;
};

#endif
