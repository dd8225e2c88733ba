/*
 * A pthread mutex made recursive, plus a scope guard that locks it on construction and unlocks it
 * on destruction, so each exit from the scope releases it; neither type can be copied.
 */
#pragma once

#include <pthread.h>

// Recursive mutex: the same thread may take it again inside a locked section.
class CAccessLock
{
public:
    CAccessLock()
    {
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
        pthread_mutex_init(&mutex, &attr);
        // The attribute object is needed only while the mutex is initialised.
        pthread_mutexattr_destroy(&attr);
    }
    ~CAccessLock() { pthread_mutex_destroy(&mutex); }
    CAccessLock(const CAccessLock&) = delete;
    CAccessLock& operator=(const CAccessLock&) = delete;

    void Lock() { pthread_mutex_lock(&mutex); }
    void Unlock() { pthread_mutex_unlock(&mutex); }

private:
    pthread_mutex_t mutex;
};

class CAccessLockGuard
{
public:
    explicit CAccessLockGuard(CAccessLock& l) : lock(l) { lock.Lock(); }
    ~CAccessLockGuard() { lock.Unlock(); }
    CAccessLockGuard(const CAccessLockGuard&) = delete;
    CAccessLockGuard& operator=(const CAccessLockGuard&) = delete;

private:
    CAccessLock& lock;
};
