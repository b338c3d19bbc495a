// Nothing of its own: the target it belongs to builds the precompiled gtest.h that every test
// file reuses.
